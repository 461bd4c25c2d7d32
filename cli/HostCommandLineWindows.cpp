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

namespace cli {

namespace {

bool IsWildcard(wchar_t c) {
  return c == L'*' || c == L'?';
}

std::wstring Upper(std::wstring text) {
  if (!text.empty()) ::CharUpperBuffW(text.data(), static_cast<DWORD>(text.size()));
  return text;
}

// * matches any run of letters, ? one letter; both sides are in upper case already. The
// system's search also matches a file's short 8.3 name ("*.cbr" finds "log.cbrx" by its
// "LOG~1.CBR"), so each name it finds is checked again against the pattern itself.
bool Matches(const wchar_t* pattern, const wchar_t* name) {
  const wchar_t* star = nullptr;
  const wchar_t* resume = nullptr;
  while (*name) {
    if (*pattern == L'*') {
      star = pattern++;
      resume = name;
    } else if (*pattern == L'?' || *pattern == *name) {
      ++pattern;
      ++name;
    } else if (star) {
      pattern = star + 1;
      name = ++resume;
    } else {
      return false;
    }
  }
  while (*pattern == L'*') ++pattern;
  return *pattern == L'\0';
}

// As the system's own search, and dir, match: a pattern that ends in ".*" also takes a name
// without any dot ("*.*" every name, "log.*" "log" too).
bool MatchesAsDirDoes(const std::wstring& pattern, const std::wstring& name) {
  if (Matches(pattern.c_str(), name.c_str())) return true;
  const bool endsInDotStar =
      pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, L".*") == 0;
  return endsInDotStar && name.find(L'.') == std::wstring::npos &&
         Matches(pattern.substr(0, pattern.size() - 2).c_str(), name.c_str());
}

}  // namespace

bool IsSystemHelpOption(const logconv::Text& argument) {
  return argument == "/?";
}

std::vector<logconv::Text> ExpandWildcards(const logconv::Text& argument) {
  const auto wide = logconv::WideFromUtf8(argument);
  if (!wide) return {argument};
  const std::size_t lastPart = wide->find_last_of(L"\\/:") + 1;
  const std::wstring namePattern = wide->substr(lastPart);
  if (std::none_of(namePattern.begin(), namePattern.end(), IsWildcard)) return {argument};

  const std::wstring folder = wide->substr(0, lastPart);
  const std::wstring upperPattern = Upper(namePattern);
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found{};
  const HANDLE search = ::FindFirstFileW(wide->c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) continue;
      if (MatchesAsDirDoes(upperPattern, Upper(found.cFileName))) {
        names.push_back(found.cFileName);
      }
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
  }
  std::sort(names.begin(), names.end(), [](const std::wstring& a, const std::wstring& b) {
    return ::CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_LESS_THAN;
  });
  std::vector<logconv::Text> logs;
  for (const std::wstring& name : names) logs.push_back(logconv::Utf8FromWide(folder + name));
  return logs;
}

// A mutex named after the folder's identity (its volume and its file index), so that every
// name of the folder (another case, a short name, another drive letter) meets the same one.
// The system hands it on when a run ends without giving it up.
FolderTurn::FolderTurn(const logconv::Text& folder, const std::function<void()>& waitingLong) {
  const auto wide = logconv::WideFromUtf8(folder.empty() ? "." : folder);
  if (!wide) return;
  const HANDLE opened =
      ::CreateFileW(wide->c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (opened == INVALID_HANDLE_VALUE) return;
  BY_HANDLE_FILE_INFORMATION info{};
  const BOOL known = ::GetFileInformationByHandle(opened, &info);
  ::CloseHandle(opened);
  if (!known) return;
  wchar_t name[96];
  ::swprintf(name, 96, L"Local\\Quillbeck-folder-%08lx-%08lx%08lx", info.dwVolumeSerialNumber,
             info.nFileIndexHigh, info.nFileIndexLow);
  const HANDLE mutex = ::CreateMutexW(nullptr, FALSE, name);
  if (!mutex) return;
  DWORD waited = ::WaitForSingleObject(mutex, 1000);
  if (waited == WAIT_TIMEOUT) {
    waitingLong();
    waited = ::WaitForSingleObject(mutex, INFINITE);
  }
  if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
    ::CloseHandle(mutex);
    return;
  }
  held_ = reinterpret_cast<std::intptr_t>(mutex);
}

FolderTurn::~FolderTurn() {
  if (held_ == -1) return;
  const HANDLE mutex = reinterpret_cast<HANDLE>(held_);
  ::ReleaseMutex(mutex);
  ::CloseHandle(mutex);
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
