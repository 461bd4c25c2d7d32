// What quillbeck-cli does with its command line.
#include "cli/RunCommandLine.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <new>
#include <system_error>
#include <utility>

#include "cli/CommandLine.h"
#include "cli/HostCommandLine.h"
#include "display/ReportText.h"
#include "logconv/HostText.h"
#include "logconv/InOutError.h"
#include "logconv/LogRewrite.h"

namespace cli {

namespace {

constexpr char kUsage[] = "usage: quillbeck-cli (--serial | --text TEXT) [--] LOG...\n";
constexpr char kHelp[] =
    "Rewrites the sent control group of every contact line of each Cabrillo LOG in place,\n"
    "as the Quillbeck window does: a running serial number, or one fixed text.\n"
    "\n"
    "  --serial     1, 2, 3 ... right-aligned in five columns\n"
    "  --text TEXT  TEXT on every contact line (no line end and no Ctrl-Z in it)\n"
    "  --           everything after it is a log, however it is named\n"
    "  --help       this text\n"
    "  --version    the version\n"
    "\n"
    "Every line comes back in upper case, with one SOAPBOX line before the first contact line.\n"
    "The work file temp.txt is made in each log's own folder and erased afterwards.\n"
    "Exit code: 0 when every log was rewritten, 1 when any failed, 2 for a usage error.\n";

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
ResolvedLog Resolve(const logconv::Text& log) {
  std::error_code failed;
  const std::filesystem::path full = std::filesystem::absolute(logconv::PathOf(log), failed);
  if (failed) return {log, "", kNoCurrentFolder, logconv::kErrorPathNotFound};
  return {log, logconv::TextOf(full)};
}

// Each argument's logs, wildcards expanded where the system leaves that to the program.
std::vector<ResolvedLog> ResolveAll(const std::vector<logconv::Text>& arguments) {
  std::vector<ResolvedLog> logs;
  for (const logconv::Text& argument : arguments) {
    const std::vector<logconv::Text> matching = ExpandWildcards(argument);
    if (matching.empty()) logs.push_back({argument, "", kNoMatch, logconv::kErrorFileNotFound});
    for (const logconv::Text& log : matching) logs.push_back(Resolve(log));
  }
  return logs;
}

// A log whose folder may not be entered cannot even be looked at: that is access denied, not
// a log that is not there; and a log in a folder that is not there is in no folder at all.
void RequireReachable(const logconv::Text& full) {
  const std::filesystem::path path = logconv::PathOf(full);
  std::error_code failed;
  (void)std::filesystem::status(path, failed);
  if (failed == std::errc::permission_denied) {
    throw logconv::EInOutError(logconv::kErrorAccessDenied);
  }
  if (!std::filesystem::is_directory(path.parent_path(), failed)) {
    throw logconv::EInOutError(logconv::kErrorPathNotFound);
  }
}

void RewriteOne(const ResolvedLog& log, const CommandLine& line) {
  if (log.unreachable) throw logconv::EInOutError(log.code, log.unreachable);
  RequireReachable(log.full);
  // The text comes from the system as a name would; the log holds it in its own encoding.
  logconv::ChangeControlGroups(log.full, line.mode, logconv::InLogEncoding(line.fixedText),
                               kBlockSize);
}

}  // namespace

int RunCommandLine(const std::vector<logconv::Text>& arguments, std::ostream& out,
                   std::ostream& err) {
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
      break;
  }
  // Every name is made full before the first log is rewritten, so that each relative name
  // means what it meant when the command was typed.
  const std::vector<ResolvedLog> logs = ResolveAll(line.logs);
  int failures = 0;
  // Each log's line goes out as soon as that log is done, so that a script killed halfway
  // knows which logs were rewritten; a line that could not be written leaves the stream
  // failed, which fails the run.
  for (const ResolvedLog& log : logs) {
    std::int32_t code = 0;
    logconv::Text message;
    const std::string name = display::NameOnOneLine(log.given);
    try {
      RewriteOne(log, line);
      out << name << ": All sent control groups changed!\n" << std::flush;
      continue;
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
    ++failures;
    err << name << ": " << display::FailureReportText(message) << " (code " << code << ")\n"
        << std::flush;
  }
  const bool lineLost = !out;
  if (lineLost) err << "quillbeck-cli: the report could not be written to standard output\n";
  return failures == 0 && !lineLost ? 0 : 1;
}

}  // namespace cli
