// What quillbeck-cli does with its command line.
#include "cli/RunCommandLine.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iostream>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/HostCommandLine.h"
#include "cli/ReportWords.h"
#include "cli/SerialStoryReport.h"
#include "display/ReportText.h"
#include "logconv/base/InOutError.h"
#include "logconv/cabrillo/ContestExchange.h"
#include "logconv/cabrillo/RefusalText.h"
#include "logconv/files/HostFileSystem.h"
#include "logconv/files/HostPath.h"
#include "logconv/files/MemoryFileSystem.h"
#include "logconv/rewrite/LogRewrite.h"
#include "logconv/rewrite/StoppedRun.h"
#include "logconv/system/HostText.h"
#include "logconv/system/StopSignals.h"

namespace cli {

namespace {

constexpr char kUsage[] =
    "usage: quillbeck-cli (--serial [--first N] [--per band|transmitter] [--any-contest] |\n"
    "                      --text TEXT) [--from LINE] [--x-qso] [--check] [--backup[=SUFFIX]]\n"
    "                      [--] LOG...\n"
    "       quillbeck-cli --finish [--] LOG...\n";
constexpr char kHelp[] =
    "Rewrites the sent control group of every contact line of each Cabrillo LOG in place,\n"
    "as the Quillbeck window does: a running serial number, or one fixed text.\n"
    "\n"
    "  --serial           1, 2, 3 ... right-aligned in five columns\n"
    "  --first N          the first serial number (1 to 999999999; 1 unless given)\n"
    "  --per band         a series of its own for each band, from the frequency field\n"
    "  --per transmitter  a series of its own for each transmitter ID (the last field)\n"
    "  --from LINE        only the contact lines from line LINE of the file on get a new\n"
    "                     group; each series goes on from the log's own number before it,\n"
    "                     unless --first is given\n"
    "  --x-qso            X-QSO: lines get their group too, in their place in the series\n"
    "  --any-contest      serial numbers for a log whose CONTEST: line names a contest that\n"
    "                     sends none (CQ-WW-CW sends the CQ zone, ...); refused without it\n"
    "  --text TEXT        TEXT on every contact line (no line end and no Ctrl-Z in it)\n"
    "  --check            say what a run would do, and change nothing; with --serial, also\n"
    "                     how the log's own numbers run, where they break, and the first\n"
    "                     numbers a run would change\n"
    "  --backup[=SUFFIX]  keep the old log as LOG.bak (or LOG followed by SUFFIX); one\n"
    "                     that is there already is never replaced: it must hold exactly\n"
    "                     the log, or the log is refused\n"
    "  --finish           complete a run that was stopped while it wrote LOG back, from\n"
    "                     the temp.txt it left; refused unless that is surely what it left\n"
    "  --                 everything after it is a log, however it is named\n"
    "  -h, --help         this text\n"
    "  -V, --version      the version\n"
    "  --text=TEXT, --first=N, --from=LINE and --per=band may be written so too.\n"
    "\n"
    "LOG - reads the log from the standard input and writes the new log to the standard\n"
    "output; nothing is written when it is refused.\n"
    "Every line comes back in upper case, with one SOAPBOX line before the first contact line.\n"
    "The work file temp.txt is made in each log's own folder and erased afterwards; runs at\n"
    "once on logs of one folder take turns on it.\n"
    "Ctrl-C before a log is written back leaves it as it was; once its writing back has\n"
    "begun, that log is finished first. Then no further log is touched.\n"
    "Exit code: 0 when every log was rewritten (or, with --check, would be), 1 when any failed\n"
    "or would be refused, 2 for a usage error, 130 when stopped by Ctrl-C or the system.\n";

// Scripts rewrite many logs at once, and the window's 128-byte blocks would make as many
// system calls as a log has lines; 64 KiB blocks move a whole log in a few. The bytes, the
// flushes and their order are the same.
constexpr std::size_t kBlockSize = 64 * 1024;

// A log's full path, or the failure of finding it: a name relative to a current directory
// that no longer exists leads nowhere, while a full path needs no current directory at all.
struct ResolvedLog {
  logconv::Text given;
  logconv::Text full;
  // Why the log cannot even be looked for, or nullptr.
  const char* unreachable = nullptr;
  std::int32_t code = 0;
};

constexpr char kNoCurrentFolder[] =
    "The current folder no longer exists, so a log named relative to it cannot be found";
constexpr char kNoMatch[] = "No file matches this name";

// A full name is taken as it is, without asking for the current directory.
ResolvedLog Resolve(logconv::FileSystem& files, const logconv::Text& log) {
  logconv::Text full;
  if (files.FullName(log, full) != 0) {
    return {log, "", kNoCurrentFolder, logconv::kErrorPathNotFound};
  }
  return {log, full};
}

// Each argument's logs, wildcards expanded where the system leaves that to the program.
std::vector<ResolvedLog> ResolveAll(logconv::FileSystem& files,
                                    const std::vector<logconv::Text>& arguments) {
  std::vector<ResolvedLog> logs;
  for (const logconv::Text& argument : arguments) {
    const std::vector<logconv::Text> matching = ExpandWildcards(argument);
    if (matching.empty()) logs.push_back({argument, "", kNoMatch, logconv::kErrorFileNotFound});
    for (const logconv::Text& log : matching) logs.push_back(Resolve(files, log));
  }
  return logs;
}

// A log whose folder may not be entered cannot even be looked at: that is access denied, not
// a log that is not there; and a log in a folder that is not there is in no folder at all.
// A log that is not there, or a folder named as a log, is said in the words of a command line
// (the window, which never meets either from its dialog, says 104 and 5).
void RequireReachable(logconv::FileSystem& files, const logconv::Text& full) {
  logconv::EntryKind kind = logconv::EntryKind::kNothing;
  if (const auto code = files.LookUp(full, kind)) {
    throw logconv::EInOutError(code);
  }
  if (kind == logconv::EntryKind::kNothing) {
    throw logconv::EInOutError(logconv::kErrorFileNotFound, "File not found");
  }
  if (kind == logconv::EntryKind::kFolder) {
    throw logconv::EInOutError(logconv::kErrorAccessDenied, "This is a folder, not a log");
  }
}

// How long a run waits for a work file held by something other than a run of this program:
// the window, or another program that opened temp.txt.
constexpr int kForeignHolderWaitMilliseconds = 5000;

logconv::RewriteOptions OptionsFor(const CommandLine& line, logconv::Clock& clock) {
  logconv::RewriteOptions options;
  options.clock = &clock;
  options.mode = line.mode;
  // The text comes from the system as a name would; the log holds it in its own encoding.
  options.fixedText = logconv::InLogEncoding(line.fixedText);
  options.blockSize = kBlockSize;
  options.firstSerial = line.firstSerial;
  options.series = line.series;
  options.fromLine = line.fromLine;
  options.seriesGoesOn = line.fromLine > 1 && !line.firstGiven;
  options.numberXQsoLines = line.xQso;
  options.workFileWaitMilliseconds = kForeignHolderWaitMilliseconds;
  options.refuseContestsWithoutSerials = !line.anyContest;
  return options;
}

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

// What a log that Quillbeck rewrote before will get from another run, or nothing.
std::string EarlierRun(const logconv::LogSummary& summary, const char* what) {
  if (summary.earlierRun.empty()) return "";
  return std::string("; rewritten by Quillbeck before, at ") +
         display::NameOnOneLine(summary.earlierRun) + what;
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
  if (finished == logconv::Leftover::kWrittenBack) {
    return "The log had been written back whole already; its temp.txt was erased";
  }
  return "The stopped run was finished: the log holds the whole new log, and its temp.txt was "
         "erased";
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

// Rewrites, checks or finishes one log; answers its report lines. A stop requested meanwhile
// is seen by the rewrite where it can still leave the log whole.
std::vector<std::string> DoOne(logconv::FileSystem& files, const ResolvedLog& log,
                               const CommandLine& line, logconv::StopRequest& stop,
                               logconv::Clock& clock, std::ostream& err) {
  if (log.unreachable) throw logconv::EInOutError(log.code, log.unreachable);
  RequireReachable(files, log.full);
  logconv::RewriteOptions options = OptionsFor(line, clock);
  if (!line.backupSuffix.empty()) options.backupPath = log.full + line.backupSuffix;
  if (line.action == CommandLine::Action::kCheck) {
    return CheckReport(logconv::CheckLog(files, log.full, options), line);
  }
  // Runs side by side on logs of one folder take turns on its work file.
  const logconv::Text folder = logconv::FolderPartOf(log.full);
  const FolderTurn turn(folder, [&] {
    err << "quillbeck-cli: waiting for another run in " << display::NameOnOneLine(folder)
        << " to finish\n"
        << std::flush;
  });
  const logconv::StopOnSignals signals(stop);
  if (line.action == CommandLine::Action::kFinish) {
    return {FinishedReport(logconv::FinishStoppedRewrite(files, log.full, kBlockSize))};
  }
  options.stop = &stop;
  const logconv::LogSummary summary = [&] {
    try {
      return logconv::RewriteLog(files, log.full, options);
    } catch (const logconv::WorkFileHeld&) {
      throw logconv::EInOutError(logconv::kErrorSharingViolation,
                                 WorkFileHeldWords(files, log.full));
    }
  }();
  return {"All sent control groups changed! (" + WhatWasWritten(summary, line) +
          EarlierRun(summary, ", so it has a second SOAPBOX line now") + ")"};
}

// Runs work for the log named name; a failure of it goes to err as one line with its message
// and code. Answers whether work failed.
template <typename Work>
bool FailedAndReported(const std::string& name, std::ostream& err, Work work) {
  std::int32_t code = 0;
  logconv::Text message;
  try {
    work();
    return false;
  } catch (const logconv::ContestSendsNoSerial& refusal) {
    code = refusal.ErrorCode();
    message = refusal.Message() + "; --any-contest numbers it all the same";
  } catch (const logconv::EInOutError& failure) {
    code = failure.ErrorCode();
    message = failure.Message();
  } catch (const std::bad_alloc&) {
    code = logconv::kErrorNotEnoughMemory;
    message = "Not enough memory";
  } catch (const std::exception& failure) {
    code = logconv::kErrorGenFailure;
    message = failure.what();
  }
  // The message may carry bytes of a log's or a backup's name: each line stays one line.
  err << name << ": " << display::NameOnOneLine(display::FailureReportText(message)) << " (code "
      << code << ")\n"
      << std::flush;
  return true;
}

// Where the log of "-" comes from: it hands the bytes on as they come, and throws when they
// cannot all be had.
using InputSource = std::function<void(const std::function<void(const char*, std::size_t)>&)>;

// The bytes of a stream, which fails the run when it goes bad before its end.
InputSource FromStream(std::istream& in) {
  return [&in](const std::function<void(const char*, std::size_t)>& take) {
    char block[64 * 1024];
    while (in.read(block, sizeof block) || in.gcount() > 0) {
      take(block, static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) {
      throw logconv::EInOutError(logconv::kErrorReadFault,
                                 "The standard input could not be read to its end, so nothing "
                                 "was written");
    }
  };
}

// The log from the standard input, rewritten in memory as a file would be, to the standard
// output; nothing goes out unless the whole log was read and the whole rewrite worked. The
// log is held once and its rewrite once, never more.
int RewriteStandardStreams(const CommandLine& line, const InputSource& input, std::ostream& out,
                           std::ostream& err, logconv::Clock& clock) {
  UseBinaryStandardStreams();
  logconv::MemoryFileSystem memory;
  logconv::RewriteOptions options = OptionsFor(line, clock);
  options.workFileWaitMilliseconds = 0;
  const bool failed = FailedAndReported(kStandardStreams, err, [&] {
    memory.Put(kStandardStreams, "");
    input([&memory](const char* data, std::size_t size) {
      memory.Append(kStandardStreams, data, size);
    });
    if (line.action == CommandLine::Action::kCheck) {
      const logconv::LogSummary summary = logconv::CheckLog(memory, kStandardStreams, options);
      for (const std::string& told : CheckReport(summary, line)) out << "-: " << told << "\n";
      out << std::flush;
    } else {
      (void)logconv::RewriteLog(memory, kStandardStreams, options);
      memory.ForEachPiece(kStandardStreams, [&out](const char* data, std::size_t size) {
        out.write(data, static_cast<std::streamsize>(size));
      });
      out.flush();
    }
  });
  if (failed) return 1;
  if (!out) {
    err << "quillbeck-cli: the log could not be written to standard output\n";
    return 1;
  }
  return 0;
}

int Run(const std::vector<logconv::Text>& arguments, const InputSource& input, std::ostream& out,
        std::ostream& err, logconv::Clock& clock, logconv::FileSystem& files);

}  // namespace

int RunCommandLine(const std::vector<logconv::Text>& arguments, std::ostream& out,
                   std::ostream& err) {
  const std::unique_ptr<logconv::FileSystem> disk = logconv::MakeHostFileSystem();
  return Run(arguments, ReadStandardInput, out, err, logconv::SystemClock(), *disk);
}

int RunCommandLine(const std::vector<logconv::Text>& arguments, std::istream& in, std::ostream& out,
                   std::ostream& err, logconv::Clock& clock, logconv::FileSystem& files) {
  return Run(arguments, FromStream(in), out, err, clock, files);
}

namespace {

int Run(const std::vector<logconv::Text>& arguments, const InputSource& input, std::ostream& out,
        std::ostream& err, logconv::Clock& clock, logconv::FileSystem& files) {
  const CommandLine line = ParseCommandLine(arguments);
  switch (line.action) {
    case CommandLine::Action::kHelp:
      out << kUsage << kHelp << std::flush;
      return out ? 0 : 1;
    case CommandLine::Action::kVersion:
      out << "quillbeck-cli " QUILLBECK_VERSION "\n" << std::flush;
      return out ? 0 : 1;
    case CommandLine::Action::kUsageError:
      err << "quillbeck-cli: " << line.error << "\n" << kUsage;
      return 2;
    case CommandLine::Action::kRewrite:
    case CommandLine::Action::kCheck:
    case CommandLine::Action::kFinish:
      break;
  }
  if (line.standardStreams) return RewriteStandardStreams(line, input, out, err, clock);
  // Every name is made full before the first log is rewritten, so that each relative name
  // means what it meant when the command was typed.
  const std::vector<ResolvedLog> logs = ResolveAll(files, line.logs);
  int failures = 0;
  logconv::StopRequest stop;
  // Each log's line goes out as soon as that log is done, so that a script killed halfway
  // knows which logs were rewritten; a line that could not be written leaves the stream
  // failed, which fails the run.
  for (std::size_t i = 0; i < logs.size(); ++i) {
    const std::string name = display::NameOnOneLine(logs[i].given);
    if (FailedAndReported(name, err, [&] {
          for (const std::string& told : DoOne(files, logs[i], line, stop, clock, err)) {
            out << name << ": " << told << "\n";
          }
          out << std::flush;
        })) {
      ++failures;
    }
    if (stop.Requested()) {
      err << "quillbeck-cli: stopped on request";
      if (i + 1 < logs.size()) err << "; the logs after " << name << " were not touched";
      err << "\n" << std::flush;
      return logconv::kExitStopped;
    }
  }
  const bool lineLost = !out;
  if (lineLost) err << "quillbeck-cli: the report could not be written to standard output\n";
  return failures == 0 && !lineLost ? 0 : 1;
}

}  // namespace

}  // namespace cli
