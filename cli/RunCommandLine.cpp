// What quillbeck-cli does with its command line.
#include "cli/RunCommandLine.h"

#include <filesystem>

#include "cli/CommandLine.h"
#include "logconv/InOutError.h"
#include "logconv/LogRewrite.h"
#include "ui/ReportText.h"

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

// Makes the folder of a log the current directory while it lives, and the one before it
// current again afterwards, whatever happens in between.
class InFolderOf {
 public:
  explicit InFolderOf(const std::filesystem::path& log)
      : previous_(std::filesystem::current_path()) {
    std::error_code failed;
    std::filesystem::current_path(log.parent_path(), failed);
    // A log in a folder that cannot be entered cannot be rewritten beside itself.
    if (failed) throw logconv::EInOutError(logconv::kErrorPathNotFound);
  }
  ~InFolderOf() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
  }
  InFolderOf(const InFolderOf&) = delete;
  InFolderOf& operator=(const InFolderOf&) = delete;

 private:
  std::filesystem::path previous_;
};

}  // namespace

int RunCommandLine(const std::vector<logconv::Text>& arguments, std::ostream& out,
                   std::ostream& err) {
  const CommandLine line = ParseCommandLine(arguments);
  switch (line.action) {
    case CommandLine::Action::kHelp:
      out << kUsage << kHelp;
      return 0;
    case CommandLine::Action::kVersion:
      out << "quillbeck-cli 1.0.0.2\n";
      return 0;
    case CommandLine::Action::kUsageError:
      err << "quillbeck-cli: " << line.error << "\n" << kUsage;
      return 2;
    case CommandLine::Action::kRewrite:
      break;
  }
  int failures = 0;
  for (const logconv::Text& log : line.logs) {
    try {
      const std::filesystem::path full = std::filesystem::absolute(log);
      const InFolderOf folder(full);
      logconv::ChangeControlGroups(full.string(), line.mode, line.fixedText);
      out << log << ": All sent control groups changed!\n";
    } catch (const logconv::EInOutError& failure) {
      ++failures;
      err << log << ": " << ui::FailureReportText(failure.Message()) << " (code "
          << failure.ErrorCode() << ")\n";
    } catch (const std::exception& failure) {
      ++failures;
      err << log << ": " << ui::FailureReportText(failure.what()) << "\n";
    }
  }
  return failures == 0 ? 0 : 1;
}

}  // namespace cli
