// Paths and arguments on Windows: UTF-16 at the system, UTF-8 inside the program.
#include "logconv/HostText.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// After windows.h, which it builds on.
#include <shellapi.h>

#include "logconv/WideText.h"

namespace logconv {

std::filesystem::path PathOf(const Text& name) {
  return std::filesystem::path(WideForDisplay(name));
}

Text TextOf(const std::filesystem::path& path) {
  return Utf8FromWide(path.native());
}

std::vector<Text> ProgramArguments(int, char**) {
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  std::vector<Text> arguments;
  if (!wide) return arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(Utf8FromWide(wide[i]));
  ::LocalFree(wide);
  return arguments;
}

Text InLogEncoding(const Text& text) {
  return AnsiFromUtf8(text);
}

}  // namespace logconv
