// What quillbeck-cli does with its command line.
#include "cli/RunCommandLine.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/FailureWords.h"
#include "cli/HostCommandLine.h"
#include "cli/RunReport.h"
#include "cli/Usage.h"
#include "display/ReportText.h"
#include "logconv/base/InOutError.h"
#include "logconv/files/HostPath.h"
#include "logconv/files/MemoryFileSystem.h"
#include "logconv/files/host/FolderTurn.h"
#include "logconv/files/host/HostFileSystem.h"
#include "logconv/rewrite/LogRewrite.h"
#include "logconv/rewrite/StoppedRun.h"
#include "logconv/system/HostText.h"
#include "logconv/system/StopSignals.h"

namespace cli {

namespace {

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

// The backup suffix of this run, or the one a run takes when none is given.
logconv::Text BackupSuffixOf(const CommandLine& line) {
  return line.backupSuffix.empty() ? logconv::Text(".bak") : line.backupSuffix;
}

// Which log of the run each log is the backup of (its name followed by the backup suffix), or
// nothing: "quillbeck-cli --serial *" after an earlier --backup run names the backups too, and
// a backup may be the only copy of an original log.
std::vector<const ResolvedLog*> BackupsAmong(logconv::FileSystem& files,
                                             const std::vector<ResolvedLog>& logs,
                                             const logconv::Text& suffix) {
  std::vector<const ResolvedLog*> backupOf(logs.size(), nullptr);
  for (std::size_t i = 0; i < logs.size(); ++i) {
    for (const ResolvedLog& other : logs) {
      if (logs[i].unreachable || other.unreachable || &other == &logs[i]) continue;
      bool same = false;
      if (files.SamePlace(logs[i].full, other.full + suffix, same) == 0 && same) {
        backupOf[i] = &other;
        break;
      }
    }
  }
  return backupOf;
}

// A log whose folder may not be entered cannot even be looked at: that is access denied, not
// a log that is not there; and a log in a folder that is not there is in no folder at all.
// A log that is not there, or a folder named as a log, is said in the words of a command line
// (the window, which never meets either from its dialog, says 104 and 5).
void RequireReachable(logconv::FileSystem& files, const logconv::Text& full) {
  logconv::EntryKind kind = logconv::EntryKind::kNothing;
  if (const auto code = files.LookUp(full, kind)) {
    if (code == logconv::kErrorPathNotFound) {
      throw logconv::EInOutError(code, "The folder of this log does not exist");
    }
    if (code == logconv::kErrorInvalidName) {
      throw logconv::EInOutError(code,
                                 "This name is no file's: a device name (CON, NUL, COM1 ...) or "
                                 "a character the system takes in no name");
    }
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

logconv::RewriteOptions OptionsFor(const CommandLine& line, logconv::Clock& clock,
                                   const logconv::Text& program) {
  logconv::RewriteOptions options;
  options.clock = &clock;
  options.program = program;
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
  options.refuseLogsWithoutSeries = !line.anyContest;
  return options;
}

// What a run of quillbeck-cli is given by the system it runs on.
struct RunContext {
  logconv::FileSystem& files;
  logconv::Clock& clock;
  logconv::StopRequest& stop;
  // The program as the words of a refusal name it, to finish a stopped run.
  logconv::Text program;
};

// The program as it was started, to be named in words an operator pastes: by its full path
// where it was started by a path, so that it is found from any folder; by its bare name where
// the PATH found it.
logconv::Text ProgramToName(logconv::FileSystem& files, const logconv::Text& started) {
  if (started.empty()) return logconv::kFinishingProgram;
  if (logconv::FolderPartOf(started).empty()) return started;
  return logconv::FullNameOr(files, started);
}

// Rewrites, checks or finishes one log; answers its report lines. A stop requested meanwhile
// is seen by the rewrite where it can still leave the log whole.
std::vector<std::string> DoOne(const RunContext& run, const ResolvedLog& log,
                               const CommandLine& line, std::ostream& err) {
  logconv::FileSystem& files = run.files;
  logconv::StopRequest& stop = run.stop;
  if (log.unreachable) throw logconv::EInOutError(log.code, log.unreachable);
  RequireReachable(files, log.full);
  logconv::RewriteOptions options = OptionsFor(line, run.clock, run.program);
  if (!line.backupSuffix.empty()) options.backupPath = log.full + line.backupSuffix;
  options.stop = &stop;
  // Runs side by side on logs of one folder take turns on its work file; a check takes its turn
  // too, so that it says what a run would meet after the runs before it, and meets none.
  const logconv::Text folder = logconv::FolderPartOf(log.full);
  const logconv::FolderTurn turn(
      folder,
      [&] {
        err << "quillbeck-cli: waiting for another run in " << display::NameOnOneLine(folder)
            << " to finish\n"
            << std::flush;
      },
      [&stop] { return stop.Requested(); });
  if (line.action == CommandLine::Action::kCheck) {
    return CheckReport(logconv::CheckLog(files, log.full, options), line);
  }
  if (line.action == CommandLine::Action::kFinish) {
    return {
        FinishedReport(logconv::FinishStoppedRewrite(files, log.full, kBlockSize, run.program))};
  }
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
bool FailedAndReported(const std::string& name, bool check, std::ostream& err, Work work) {
  FailureTold told;
  try {
    work();
    return false;
  } catch (...) {
    told = TellFailure(std::current_exception(), check);
  }
  const std::int32_t code = told.code;
  const logconv::Text& message = told.message;
  // The message may carry bytes of a log's or a backup's name: each line stays one line. A
  // stop has no code of its own beside the run's exit code, the same on every system.
  err << name << ": " << display::NameOnOneLine(display::FailureReportText(message));
  if (code != logconv::kErrorOperationAborted) err << " (code " << code << ")";
  err << "\n" << std::flush;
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
                           std::ostream& err, const RunContext& run) {
  logconv::StopRequest& stop = run.stop;
  UseBinaryStandardStreams();
  logconv::MemoryFileSystem memory;
  logconv::RewriteOptions options = OptionsFor(line, run.clock, run.program);
  options.workFileWaitMilliseconds = 0;
  options.stop = &stop;
  const bool failed =
      FailedAndReported(kStandardStreams, line.action == CommandLine::Action::kCheck, err, [&] {
        memory.Put(kStandardStreams, "");
        input([&memory](const char* data, std::size_t size) {
          memory.Append(kStandardStreams, data, size);
        });
        if (line.action == CommandLine::Action::kCheck) {
          const logconv::LogSummary summary = logconv::CheckLog(memory, kStandardStreams, options);
          for (const std::string& told : CheckReport(summary, line)) out << "-: " << told << "\n";
          out << std::flush;
        } else {
          // Handed on as it is made: only the log is held, never its rewrite beside it.
          (void)logconv::RewriteToStream(
              memory, kStandardStreams, options, [&out](std::string_view piece) {
                out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
              });
          out.flush();
        }
      });
  if (stop.Requested()) {
    err << "quillbeck-cli: stopped on request\n" << std::flush;
    return logconv::kExitStopped;
  }
  if (failed) return 1;
  if (!out) {
    err << "quillbeck-cli: the log could not be written to standard output\n";
    return 1;
  }
  return 0;
}

int Run(const std::vector<logconv::Text>& arguments, const InputSource& input, std::ostream& out,
        std::ostream& err, logconv::Clock& clock, logconv::FileSystem& files,
        const logconv::Text& program);

}  // namespace

int RunCommandLine(const logconv::Text& program, const std::vector<logconv::Text>& arguments,
                   std::ostream& out, std::ostream& err) {
  const std::unique_ptr<logconv::FileSystem> disk = logconv::MakeHostFileSystem();
  return Run(arguments, ReadStandardInput, out, err, logconv::SystemClock(), *disk, program);
}

int RunCommandLine(const std::vector<logconv::Text>& arguments, std::istream& in, std::ostream& out,
                   std::ostream& err, logconv::Clock& clock, logconv::FileSystem& files) {
  return Run(arguments, FromStream(in), out, err, clock, files, logconv::kFinishingProgram);
}

namespace {

int Run(const std::vector<logconv::Text>& arguments, const InputSource& input, std::ostream& out,
        std::ostream& err, logconv::Clock& clock, logconv::FileSystem& files,
        const logconv::Text& program) {
  const CommandLine line = ParseCommandLine(arguments);
  switch (line.action) {
    case CommandLine::Action::kHelp:
      out << HelpText() << std::flush;
      return out ? 0 : 1;
    case CommandLine::Action::kVersion:
      out << "quillbeck-cli " QUILLBECK_VERSION "\n" << std::flush;
      return out ? 0 : 1;
    case CommandLine::Action::kUsageError:
      err << "quillbeck-cli: " << line.error << "\n" << UsageText();
      return 2;
    case CommandLine::Action::kRewrite:
    case CommandLine::Action::kCheck:
    case CommandLine::Action::kFinish:
      break;
  }
  // For the whole run, from before the first log is even looked for to after the last: a stop
  // anywhere ends the run at the next log as one inside a rewrite does.
  logconv::StopRequest stop;
  const logconv::StopOnSignals signals(stop);
  const RunContext run{files, clock, stop, ProgramToName(files, program)};
  if (line.standardStreams) return RewriteStandardStreams(line, input, out, err, run);
  // Every name is made full before the first log is rewritten, so that each relative name
  // means what it meant when the command was typed.
  const std::vector<ResolvedLog> logs = ResolveAll(files, line.logs);
  const logconv::Text suffix = BackupSuffixOf(line);
  const std::vector<const ResolvedLog*> backupOf = BackupsAmong(files, logs, suffix);
  int failures = 0;
  // Each log's line goes out as soon as that log is done, so that a script killed halfway
  // knows which logs were rewritten; a line that could not be written leaves the stream
  // failed, which fails the run.
  for (std::size_t i = 0; i < logs.size(); ++i) {
    const std::string name = display::NameOnOneLine(logs[i].given);
    if (stop.Requested()) {
      err << "quillbeck-cli: stopped on request; " << name
          << (i + 1 < logs.size() ? " and the logs after it were" : " was") << " not touched\n"
          << std::flush;
      return logconv::kExitStopped;
    }
    if (FailedAndReported(name, line.action == CommandLine::Action::kCheck, err, [&] {
          if (backupOf[i]) {
            throw logconv::EInOutError(
                logconv::kErrorFileExists,
                "This looks like the backup of " + display::NameOnOneLine(backupOf[i]->given) +
                    " (its name with " + display::NameOnOneLine(suffix) +
                    "), so it was left as it is: it may be the only copy of an original log. "
                    "Give it alone to rewrite it");
          }
          for (const std::string& told : DoOne(run, logs[i], line, err)) {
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
