// Arguments and typed text on POSIX: the system's bytes, passed on unchanged.
#include "logconv/system/HostText.h"

namespace logconv {

std::vector<Text> ProgramArguments(int argc, char** argv) {
  if (argc < 1 || !argv) return {};
  return std::vector<Text>(argv + 1, argv + argc);
}

Text ProgramPath(int argc, char** argv) {
  return argc >= 1 && argv && argv[0] ? Text(argv[0]) : Text();
}

Text InLogEncoding(const Text& text) {
  return text;
}

}  // namespace logconv
