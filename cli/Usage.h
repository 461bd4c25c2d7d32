// What quillbeck-cli says of its own use: the usage lines and the help.
#pragma once

#include <string>

namespace cli {

// The lines that follow a usage error and begin the help.
std::string UsageText();

// The usage, then every option of the table with its words, then how a run goes; every line
// fits 80 columns.
std::string HelpText();

}  // namespace cli
