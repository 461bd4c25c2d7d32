// Conversions between UTF-8, UTF-16 and the ANSI code page, by the system's own tables.
#include "logconv/base/WideText.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <climits>

namespace logconv {

namespace {

// The system counts in ints; no text of this program comes near that, and none is cut.
bool FitsAnInt(std::size_t size) {
  return size <= static_cast<std::size_t>(INT_MAX);
}

std::optional<std::wstring> Widen(const Text& utf8, DWORD flags) {
  if (utf8.empty()) return std::wstring();
  if (!FitsAnInt(utf8.size())) return std::nullopt;
  const int size = static_cast<int>(utf8.size());
  const int length = ::MultiByteToWideChar(CP_UTF8, flags, utf8.data(), size, nullptr, 0);
  if (length <= 0) return std::nullopt;
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_UTF8, flags, utf8.data(), size, wide.data(), length);
  return wide;
}

Text Narrow(UINT codePage, const wchar_t* wide, std::size_t length) {
  if (length == 0 || !FitsAnInt(length)) return Text();
  const int size = static_cast<int>(length);
  const int bytes = ::WideCharToMultiByte(codePage, 0, wide, size, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return Text();
  Text narrow(static_cast<std::size_t>(bytes), '\0');
  ::WideCharToMultiByte(codePage, 0, wide, size, narrow.data(), bytes, nullptr, nullptr);
  return narrow;
}

}  // namespace

std::optional<std::wstring> WideFromUtf8(const Text& utf8) {
  return Widen(utf8, MB_ERR_INVALID_CHARS);
}

std::wstring WideForDisplay(const Text& utf8) {
  return Widen(utf8, 0).value_or(std::wstring());
}

Text Utf8FromWide(const wchar_t* wide, std::size_t length) {
  return Narrow(CP_UTF8, wide, length);
}

Text AnsiFromUtf8(const Text& utf8) {
  const std::wstring wide = WideForDisplay(utf8);
  return Narrow(CP_ACP, wide.data(), wide.size());
}

}  // namespace logconv
