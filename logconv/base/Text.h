// Byte-text operations with 1-based positions that clamp instead of failing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace logconv {

// A text is a run of 8-bit bytes with no encoding; nothing here converts anything.
using Text = std::string;

// Positions and counts. They are 64-bit so that arithmetic on a line of any size cannot
// overflow; every value a 32-bit position can hold behaves the same.
using TextIndex = std::int64_t;

inline TextIndex TextLength(const Text& text) {
  return static_cast<TextIndex>(text.size());
}

// Position of the leftmost occurrence of needle in text; 0 when absent or either is empty.
TextIndex TextPos(const Text& needle, const Text& text);

// The count bytes from index on. An index below 1 counts as 1 without reducing count; an
// index past the end or a count below 1 gives the empty text.
Text TextCopy(const Text& text, TextIndex index, TextIndex count);

// Removes count bytes from index on. Does nothing for an index below 1 or past the end, or
// a count below 1; a count past the end removes to the end.
void TextDelete(Text& text, TextIndex index, TextIndex count);

// Inserts piece so that it begins at index, clamped to the front and to the end.
void TextInsert(const Text& piece, Text& text, TextIndex index);

// Removes every leading and trailing byte of value 0x20 or less.
Text TextTrim(const Text& text);

// Turns a-z into A-Z and leaves every other byte as it is.
Text UpperAscii(Text text);
// The same from size bytes at from into as many at to; the two may be the same bytes, but
// must not overlap otherwise.
void CopyUpperAscii(const char* from, std::size_t size, char* to);
// Whether a and b are the same bytes once a-z are turned into A-Z in both.
bool SameUpperAscii(std::string_view a, std::string_view b);
// Whether text begins with start, compared as SameUpperAscii compares.
bool StartsWithUpperAscii(std::string_view text, std::string_view start);

// Plain decimal, with a minus sign for negative values only.
Text IntToText(std::int32_t value);

}  // namespace logconv
