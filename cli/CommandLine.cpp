// The command line of quillbeck-cli: what it asks for, read from its arguments.
#include "cli/CommandLine.h"

namespace cli {

namespace {
CommandLine UsageError(logconv::Text error) {
  CommandLine line;
  line.action = CommandLine::Action::kUsageError;
  line.error = std::move(error);
  return line;
}
}  // namespace

CommandLine ParseCommandLine(const std::vector<logconv::Text>& arguments) {
  CommandLine line;
  bool serial = false;
  bool text = false;
  bool onlyLogs = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const logconv::Text& argument = arguments[i];
    if (argument.empty()) {
      return UsageError("an empty name names no log");
    } else if (onlyLogs || argument[0] != '-' || argument == "-") {
      line.logs.push_back(argument);
    } else if (argument == "--") {
      onlyLogs = true;
    } else if (argument == "--help") {
      line.action = CommandLine::Action::kHelp;
      return line;
    } else if (argument == "--version") {
      line.action = CommandLine::Action::kVersion;
      return line;
    } else if (argument == "--serial") {
      serial = true;
    } else if (argument == "--text") {
      if (i + 1 == arguments.size()) return UsageError("--text needs the text to write");
      text = true;
      line.fixedText = arguments[++i];
    } else {
      return UsageError("unknown option '" + argument + "'");
    }
  }
  if (serial && text) return UsageError("--serial and --text cannot be given together");
  if (!serial && !text) return UsageError("choose --serial or --text TEXT");
  if (line.logs.empty()) return UsageError("no log given");
  line.action = CommandLine::Action::kRewrite;
  line.mode =
      serial ? logconv::ControlGroupMode::cgSerialNumber : logconv::ControlGroupMode::cgOther;
  return line;
}

}  // namespace cli
