// The words of quillbeck-cli's report lines: what a run wrote, what a check found, what a
// finished run did, and which file was held.
#pragma once

#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "logconv/base/Text.h"
#include "logconv/cabrillo/LogSummary.h"
#include "logconv/files/FileSystem.h"
#include "logconv/rewrite/Leftover.h"

namespace cli {

// "(1417 contact lines, serials 1 to 1417)" or "(1417 contact lines, "KR")", without the
// brackets.
std::string WhatWasWritten(const logconv::LogSummary& summary, const CommandLine& line);

// What a log that Quillbeck rewrote before will get from another run (what), or nothing.
std::string EarlierRun(const logconv::LogSummary& summary, const char* what);

// The lines of a check: the first, and for serial numbers the log's serial story.
std::vector<std::string> CheckReport(const logconv::LogSummary& summary, const CommandLine& line);

// The report line of a finished run.
std::string FinishedReport(logconv::Leftover finished);

// Which file was held for the whole wait, in words: the system says only 32.
std::string WorkFileHeldWords(logconv::FileSystem& files, const logconv::Text& full);

}  // namespace cli
