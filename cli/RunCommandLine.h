// What quillbeck-cli does with its command line.
#pragma once

#include <istream>
#include <ostream>
#include <vector>

#include "logconv/base/Text.h"
#include "logconv/files/FileSystem.h"
#include "logconv/system/Clock.h"

namespace cli {

// Rewrites each log as the window would after choosing it: the work file in that log's own
// folder, whatever the current directory, which is as it was again afterwards. One line per
// rewritten (or, with --check, checked) log goes to out, saying what was done; each failure,
// with its message and its code, to err. The log "-" is read from in and written to out.
// Answers the exit code: 0 when every log was rewritten, 1 when any failed (the others are
// still done), 2 for a command line that asks for nothing sensible. The clock gives the time
// written into the logs and measures the waits; every log is reached through files.
int RunCommandLine(const std::vector<logconv::Text>& arguments, std::istream& in, std::ostream& out,
                   std::ostream& err, logconv::Clock& clock, logconv::FileSystem& files);
// The same with the standard input as in, the system's clock and the disk, as the program runs;
// program is the program as it was started, which the words name to finish a stopped run.
int RunCommandLine(const logconv::Text& program, const std::vector<logconv::Text>& arguments,
                   std::ostream& out, std::ostream& err);

}  // namespace cli
