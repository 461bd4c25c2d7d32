// Wildcards on Windows, matched as the system's own search and dir match them. Only Windows
// calls live here.
#include "logconv/files/windows/WildcardsWindows.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <algorithm>
#include <string>

#include "logconv/base/WideText.h"

namespace logconv {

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

std::vector<Text> FilesMatching(const Text& argument) {
  const auto wide = WideFromUtf8(argument);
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
  std::vector<Text> logs;
  for (const std::wstring& name : names) logs.push_back(Utf8FromWide(folder + name));
  return logs;
}

}  // namespace logconv
