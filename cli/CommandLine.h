// The command line of quillbeck-cli: what it asks for, read from its arguments.
#pragma once

#include <vector>

#include "logconv/QsoLine.h"
#include "logconv/Text.h"

namespace cli {

struct CommandLine {
  enum class Action { kRewrite, kHelp, kVersion, kUsageError };
  Action action = Action::kUsageError;
  logconv::ControlGroupMode mode = logconv::ControlGroupMode::cgSerialNumber;
  logconv::Text fixedText;
  // In the order given; a log given twice is rewritten twice.
  std::vector<logconv::Text> logs;
  // What is wrong with the command line, for kUsageError.
  logconv::Text error;
};

// Reads the arguments after the program's name: (--serial | --text TEXT) [--] LOG..., or
// --help, or --version. Everything after "--" is a log, however it is named.
CommandLine ParseCommandLine(const std::vector<logconv::Text>& arguments);

}  // namespace cli
