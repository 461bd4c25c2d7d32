// The command line on Windows: the program expands its own wildcards, as Windows programs do,
// and the console is told that the program's text is UTF-8.
#include "cli/HostCommandLine.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "logconv/base/InOutError.h"
#include "logconv/base/WideText.h"
#include "logconv/files/windows/WildcardsWindows.h"

namespace cli {

namespace {}  // namespace

bool IsSystemHelpOption(const logconv::Text& argument) {
  return argument == "/?";
}

std::vector<logconv::Text> ExpandWildcards(const logconv::Text& argument) {
  return logconv::FilesMatching(argument);
}

void UseBinaryStandardStreams() {
  (void)::_setmode(::_fileno(stdin), _O_BINARY);
  (void)::_setmode(::_fileno(stdout), _O_BINARY);
}

void ReadStandardInput(const std::function<void(const char*, std::size_t)>& take) {
  const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
  if (input == nullptr || input == INVALID_HANDLE_VALUE) {
    throw logconv::EInOutError(ERROR_INVALID_HANDLE,
                               "The standard input is closed, so there is no log to read");
  }
  std::vector<char> block(64 * 1024);
  for (;;) {
    DWORD got = 0;
    if (!::ReadFile(input, block.data(), static_cast<DWORD>(block.size()), &got, nullptr)) {
      const DWORD error = ::GetLastError();
      // The writer of a pipe has closed it: that is its end.
      if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return;
      throw logconv::EInOutError(static_cast<std::int32_t>(error),
                                 "The standard input could not be read to its end (" +
                                     logconv::InOutErrorMessage(static_cast<std::int32_t>(error)) +
                                     "), so nothing was written");
    }
    if (got == 0) return;
    take(block.data(), got);
  }
}

Utf8Console::Utf8Console() : previous_(::GetConsoleOutputCP()) {
  if (previous_ != CP_UTF8) ::SetConsoleOutputCP(CP_UTF8);
}

Utf8Console::~Utf8Console() {
  if (previous_ != 0 && previous_ != CP_UTF8) ::SetConsoleOutputCP(previous_);
}

}  // namespace cli
