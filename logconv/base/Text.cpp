// Byte-text operations with 1-based positions that clamp instead of failing.
#include "logconv/base/Text.h"

#include <algorithm>

#include "logconv/base/ByteScan.h"

namespace logconv {

// Searches, cuts, trims and upper-cases byte strings, turning 1-based positions into the 0-based
// offsets of std::string. Positions out of range are clamped or ignored before substr, erase or
// insert sees them, as those throw for an offset past the end. UpperAscii works in place through
// CopyUpperAscii, while the comparisons fold byte by byte and build no copy.
TextIndex TextPos(const Text& needle, const Text& text) {
  if (needle.empty() || text.empty() || needle.size() > text.size()) return 0;
  const auto found = text.find(needle);
  return found == Text::npos ? 0 : static_cast<TextIndex>(found) + 1;
}

Text TextCopy(const Text& text, TextIndex index, TextIndex count) {
  if (index < 1) index = 1;
  const TextIndex length = TextLength(text);
  if (index > length || count < 1) return Text();
  // Limited to the bytes left, without adding index and count, which could overflow for a huge
  // count. With length 5, index 4 and count 10, two bytes remain.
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
  index = std::clamp<TextIndex>(index, 1, TextLength(text) + 1);
  text.insert(static_cast<size_t>(index - 1), piece);
}

namespace {
bool IsBlankOrControl(char c) {
  return static_cast<unsigned char>(c) <= 0x20;
}
}  // namespace

Text TextTrim(const Text& text) {
  const auto first = std::find_if_not(text.begin(), text.end(), IsBlankOrControl);
  const auto last = std::find_if_not(text.rbegin(), text.rend(), IsBlankOrControl).base();
  // In a text of blanks alone, first reaches the end and last the beginning, so the order test
  // must come before the range is built.
  return first < last ? Text(first, last) : Text();
}

void CopyUpperAscii(const char* from, std::size_t size, char* to) {
  // a-z differ from A-Z in bit 5 only, and are the bytes whose distance above 'a' is below 26.
#ifdef LOGCONV_SCAN_16
  if (size >= 16) {
    const __m128i a = _mm_set1_epi8('a');
    const __m128i z = _mm_set1_epi8('z' - 'a');
    const __m128i caseBit = _mm_set1_epi8(0x20);
    const auto upper16 = [&](std::size_t at) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + at));
      const __m128i offset = _mm_sub_epi8(bytes, a);
      // An offset equals its minimum with 25 only when it is 0 to 25, unsigned. 'A' wraps round to
      // 224 and so is no letter here.
      const __m128i letter = _mm_cmpeq_epi8(_mm_min_epu8(offset, z), offset);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to + at),
                       _mm_xor_si128(bytes, _mm_and_si128(letter, caseBit)));
    };
    std::size_t at = 0;
    for (; at + 16 <= size; at += 16) upper16(at);
    // The last 16 bytes again, overlapping the step before: their upper case is the same
    // whether they were turned once or twice, even where from and to are the same bytes.
    if (at < size) upper16(size - 16);
    return;
  }
#endif
  for (std::size_t i = 0; i < size; ++i) {
    const auto byte = static_cast<unsigned char>(from[i]);
    const auto offset = static_cast<unsigned char>(byte - 'a');
    to[i] = static_cast<char>(byte ^ (offset < 26 ? 0x20 : 0));
  }
}

bool SameUpperAscii(std::string_view a, std::string_view b) {
  const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
  // Sizes are compared first because std::equal reads as many bytes from b as a has.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [&upper](char x, char y) { return upper(x) == upper(y); });
}

bool StartsWithUpperAscii(std::string_view text, std::string_view start) {
  return text.size() >= start.size() && SameUpperAscii(text.substr(0, start.size()), start);
}

Text UpperAscii(Text text) {
  CopyUpperAscii(text.data(), text.size(), text.data());
  return text;
}

Text IntToText(std::int32_t value) {
  return std::to_string(value);
}

}  // namespace logconv
