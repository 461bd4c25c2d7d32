// The command line on POSIX: the shell has expanded every pattern, and the terminal takes the
// program's bytes as they are.
#include "cli/HostCommandLine.h"

namespace cli {

std::vector<logconv::Text> ExpandWildcards(const logconv::Text& argument) {
  return {argument};
}

Utf8Console::Utf8Console() = default;
Utf8Console::~Utf8Console() = default;

}  // namespace cli
