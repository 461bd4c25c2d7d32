// Arguments and typed text on Windows: UTF-16 at the system, UTF-8 inside the program.
#include "logconv/system/HostText.h"

#include <string>

#include "logconv/base/InOutError.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// After windows.h, which it builds on.
#include <shellapi.h>

#include "logconv/base/WideText.h"

namespace logconv {

std::vector<Text> ProgramArguments(int, char**) {
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  std::vector<Text> arguments;
  if (!wide) return arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(Utf8FromWide(wide[i]));
  ::LocalFree(wide);
  return arguments;
}

Text ProgramPath(int, char**) {
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (!wide) return {};
  const Text program = count >= 1 ? Utf8FromWide(wide[0]) : Text();
  ::LocalFree(wide);
  return program;
}

// The log holds the text in the ANSI code page. A letter it has no byte for would reach the log
// as another letter or a "?" without a word, so the text is refused, naming the first such one.
Text InLogEncoding(const Text& text) {
  const std::wstring wide = WideForDisplay(text);
  std::size_t at = 0;
  while (at < wide.size()) {
    // A letter outside the basic plane comes as two UTF-16 units.
    const std::size_t units =
        wide[at] >= 0xD800 && wide[at] <= 0xDBFF && at + 1 < wide.size() ? 2 : 1;
    char bytes[8];
    BOOL replaced = FALSE;
    const int written =
        ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data() + at,
                              static_cast<int>(units), bytes, sizeof bytes, nullptr, &replaced);
    if (written <= 0 || replaced) {
      throw EInOutError(kErrorInvalidParameter,
                        "The fixed text holds \"" + Utf8FromWide(wide.substr(at, units)) +
                            "\", which the log cannot hold in this system's code page (" +
                            std::to_string(::GetACP()) + "), so nothing was changed");
    }
    at += units;
  }
  return AnsiFromUtf8(text);
}

}  // namespace logconv
