// The words of quillbeck-cli's report lines.
#include "cli/RunReport.h"

#include <cstddef>
#include <utility>

#include "cli/ReportWords.h"
#include "cli/SerialStoryReport.h"
#include "display/ReportText.h"
#include "logconv/base/Text.h"
#include "logconv/cabrillo/RefusalText.h"
#include "logconv/rewrite/WorkFileName.h"

namespace cli {

namespace {

// The group as a report line shows it: one line, and not a kilobyte long.
std::string GroupShown(const logconv::Text& group) {
  return "\"" + logconv::FieldForMessage(group) + "\"";
}

// "1417 contact lines", and the X-QSO lines beside them, saying whether they were numbered.
std::string LinesCounted(const logconv::LogSummary& summary, const CommandLine& line) {
  std::string counted = Plural(summary.contactLines, "contact line", "contact lines");
  if (summary.xQsoLines > 0) {
    counted += " and " + Plural(summary.xQsoLines, "X-QSO line", "X-QSO lines") +
               (line.xQso ? "" : " (left as they are without --x-qso)");
  }
  if (line.fromLine > 1) {
    counted += ", " + std::to_string(summary.groupsWritten) + " of them from line " +
               std::to_string(line.fromLine) + " on";
  }
  return counted;
}

// What the seventh fields hold now, in a few words.
std::string WhatTheGroupsHold(const logconv::LogSummary& summary) {
  std::string held = "the seventh field now holds ";
  if (summary.differentGroups == 1 && !summary.moreGroupsThanCounted) {
    return held + GroupShown(summary.firstGroup) +
           (summary.contactLines == 1 ? " on its one line" : " on every line");
  }
  const bool allDifferent = summary.differentGroups == summary.contactLines;
  if (summary.moreGroupsThanCounted || allDifferent) {
    held += summary.moreGroupsThanCounted
                ? "more than " + std::to_string(logconv::kMostGroupsCounted) + " different values"
                : std::to_string(summary.differentGroups) + " different values";
    return held + ", " + GroupShown(summary.firstGroup) + " to " + GroupShown(summary.lastGroup);
  }
  held += std::to_string(summary.differentGroups) + " different values, ";
  if (summary.differentGroups > 3) held += "the commonest ";
  for (std::size_t i = 0; i < summary.commonestGroups.size(); ++i) {
    const auto& [group, count] = summary.commonestGroups[i];
    if (i > 0) held += ", ";
    held += GroupShown(group) + " on " + std::to_string(count);
    if (i == 0) held += count == 1 ? " line" : " lines";
  }
  return held;
}

// The first line of a check: what is there and what a run would write.
std::string CheckLine(const logconv::LogSummary& summary, const CommandLine& line) {
  std::string report = LinesCounted(summary, line) + "; " + WhatTheGroupsHold(summary) + "; ";
  if (!summary.seriesWritten.empty()) {
    report += "--serial would write " + SeriesText(summary.seriesWritten);
  } else if (line.mode == logconv::ControlGroupMode::cgSerialNumber) {
    report += "--serial would write " + std::to_string(summary.firstSerial);
    if (summary.lastSerial > summary.firstSerial) {
      report += " to " + std::to_string(summary.lastSerial);
    }
  } else {
    report += "--text would write " + GroupShown(logconv::UpperAscii(line.fixedText));
  }
  return report + EarlierRun(summary,
                             ": a run would add a second SOAPBOX line and widen the blanks "
                             "before each group it writes");
}

}  // namespace

// "(1417 contact lines, serials 1 to 1417)" or "(1417 contact lines, "KR")".
std::string WhatWasWritten(const logconv::LogSummary& summary, const CommandLine& line) {
  std::string written = LinesCounted(summary, line) + ", ";
  if (!summary.seriesWritten.empty()) {
    written += "serials " + SeriesText(summary.seriesWritten);
  } else if (line.mode == logconv::ControlGroupMode::cgSerialNumber) {
    written += summary.lastSerial == summary.firstSerial
                   ? "serial " + std::to_string(summary.firstSerial)
                   : "serials " + std::to_string(summary.firstSerial) + " to " +
                         std::to_string(summary.lastSerial);
  } else {
    written += GroupShown(logconv::UpperAscii(line.fixedText));
  }
  return written;
}

// What a log that Quillbeck rewrote before will get from another run, or nothing.
std::string EarlierRun(const logconv::LogSummary& summary, const char* what) {
  if (summary.earlierRun.empty()) return "";
  return std::string("; rewritten by Quillbeck before, at ") +
         display::NameOnOneLine(summary.earlierRun) + what;
}

// The lines of a check: the first, and for serial numbers the log's serial story.
std::vector<std::string> CheckReport(const logconv::LogSummary& summary, const CommandLine& line) {
  std::vector<std::string> report{CheckLine(summary, line)};
  if (summary.story) {
    for (std::string& told : SerialStoryLines(*summary.story, line, summary.xQsoLines)) {
      report.push_back(std::move(told));
    }
  }
  return report;
}

// The report line of a finished run.
std::string FinishedReport(logconv::Leftover finished) {
  const std::string work = logconv::kWorkFileName;
  if (finished == logconv::Leftover::kWrittenBack) {
    return "The log had been written back whole already; its " + work + " was erased";
  }
  return "The stopped run was finished: the log holds the whole new log, and its " + work +
         " was erased";
}

// Which file was held for the whole wait, in words: the system says only 32.
std::string WorkFileHeldWords(logconv::FileSystem& files, const logconv::Text& full) {
  bool logIsWorkFile = false;
  (void)files.SamePlace(full, logconv::WorkFilePathFor(full), logIsWorkFile);
  if (logIsWorkFile) {
    return "I/O error 32: the log is itself named \"" + std::string(logconv::kWorkFileName) +
           "\", the name of the work file beside it. Rename the log and try again";
  }
  return "I/O error 32: the work file \"" + std::string(logconv::kWorkFileName) +
         "\" beside the log is held by another program. Close that program, or let it finish, "
         "and try again";
}

}  // namespace cli
