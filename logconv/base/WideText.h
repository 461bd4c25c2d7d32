// Windows only: the system's UTF-16 and the program's 8-bit text. Paths and everything the
// window shows are UTF-8 inside the program; a log's bytes are in the ANSI code page.
#pragma once

#include <optional>
#include <string>

#include "logconv/base/Text.h"

namespace logconv {

// The UTF-16 form of UTF-8 text; nothing when the text is not UTF-8, so that a name which
// is not one is refused rather than turned into another.
std::optional<std::wstring> WideFromUtf8(const Text& utf8);
// The same for text to show: bytes that are not UTF-8 show as U+FFFD.
std::wstring WideForDisplay(const Text& utf8);

Text Utf8FromWide(const wchar_t* wide, std::size_t length);
inline Text Utf8FromWide(const std::wstring& wide) {
  return Utf8FromWide(wide.data(), wide.size());
}
// Text the system gave as a NUL-terminated buffer.
inline Text Utf8FromWide(const wchar_t* terminated) {
  return Utf8FromWide(terminated, std::char_traits<wchar_t>::length(terminated));
}

// UTF-8 text as a log holds it, in the ANSI code page; a character the code page lacks
// becomes the code page's own stand-in, as the system's ANSI calls give it.
Text AnsiFromUtf8(const Text& utf8);

}  // namespace logconv
