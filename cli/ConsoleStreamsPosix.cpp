// Where quillbeck-cli's lines go on POSIX: the terminal shows the bytes as they are.
#include <iostream>

#include "cli/ConsoleStreams.h"

namespace cli {

ConsoleStreams::ConsoleStreams() : out_(&std::cout), err_(&std::cerr) {}

ConsoleStreams::~ConsoleStreams() = default;

}  // namespace cli
