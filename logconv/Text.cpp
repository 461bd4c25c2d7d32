// Byte-text operations with 1-based positions that clamp instead of failing.
#include "logconv/Text.h"

#include <algorithm>

namespace logconv {

// Turns 1-based positions into std::string's 0-based ones to find, copy, delete and insert,
// checking or clamping each position first so that substr, erase and insert do not throw for one
// out of range. Upper-casing works on single bytes whatever the locale, in steps of 16 where
// LOGCONV_SCAN_16 is defined.
TextIndex TextPos(const Text& needle, const Text& text) {
  if (needle.empty() || text.empty() || needle.size() > text.size()) return 0;
  const auto found = text.find(needle);
  return found == Text::npos ? 0 : static_cast<TextIndex>(found) + 1;
}

Text TextCopy(const Text& text, TextIndex index, TextIndex count) {
  if (index < 1) index = 1;
  const TextIndex length = TextLength(text);
  if (index > length || count < 1) return Text();
  // index lies between 1 and length here, so at least one byte is left: with length 5, index 4 and
  // count 10, 2 bytes are copied. Subtracting, rather than adding index and count, keeps a huge
  // count from overflowing.
  count = std::min(count, length - index + 1);
  return text.substr(static_cast<size_t>(index - 1), static_cast<size_t>(count));
}

void TextDelete(Text& text, TextIndex index, TextIndex count) {
  const TextIndex length = TextLength(text);
  if (index < 1 || index > length || count < 1) return;
  count = std::min(count, length - index + 1);
  text.erase(static_cast<size_t>(index - 1), static_cast<size_t>(count));
}

void TextInsert(const Text& piece, Text& text, TextIndex index) {
  // length + 1 is the place just after the last byte, so an index there or beyond appends; for an
  // empty text both bounds are 1.
  index = std::clamp<TextIndex>(index, 1, TextLength(text) + 1);
  text.insert(static_cast<size_t>(index - 1), piece);
}

namespace {
// Without the cast, bytes from 0x80 up would be negative where char is signed, and would be
// trimmed as blanks.
bool IsBlankOrControl(char c) {
  return static_cast<unsigned char>(c) <= 0x20;
}
}  // namespace

Text TextTrim(const Text& text) {
  const auto first = std::find_if_not(text.begin(), text.end(), IsBlankOrControl);
  // base() gives the place just after the last byte to keep. In a text of blanks only, first is
  // the end and last the beginning, so the test below gives the empty text.
  const auto last = std::find_if_not(text.rbegin(), text.rend(), IsBlankOrControl).base();
  return first < last ? Text(first, last) : Text();
}

Text UpperAscii(Text text) {
  // Without a branch and in 8-bit arithmetic throughout, so that the compiler treats 16 bytes
  // at a time without widening them. a-z differ from A-Z in bit 5 only.
  for (char& c : text) {
    const auto byte = static_cast<unsigned char>(c);
    const auto offset = static_cast<unsigned char>(byte - 'a');
    const unsigned char caseBit = offset < 26 ? 0x20 : 0;
    c = static_cast<char>(byte ^ caseBit);
  }
  return text;
}

Text IntToText(std::int32_t value) {
  return std::to_string(value);
}

}  // namespace logconv
