// Shortening a log's full path for the one-line source box.
#include "display/PathDisplay.h"

namespace display {

using logconv::Text;
using logconv::TextDelete;
using logconv::TextIndex;
using logconv::TextPos;

void StripLeadingDirs(Text& text, int& count, char separator) {
  const Text needle(1, separator);
  int stripped = 0;
  for (;;) {
    const auto p = TextPos(needle, text);
    TextDelete(text, 1, p);
    if (p == 0) break;
    ++stripped;
    if (count != 0 && stripped == count) break;
  }
  count = stripped;
}

namespace {
// The letters a box shows for the text: every byte but UTF-8's continuation bytes. A name in
// another 8-bit encoding counts a little short, which only lets it stay a little longer.
TextIndex ShownLength(const Text& text) {
  TextIndex letters = 0;
  for (const char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++letters;
  }
  return letters;
}
}  // namespace

Text ShortenPathForDisplay(const Text& path, int limit, char separator) {
  const Text marker = Text("...") + separator;
  Text shown = path;
  Text scratch = path;
  int separators = 0;
  StripLeadingDirs(scratch, separators, separator);
  while (ShownLength(shown) > limit && separators > 2) {
    int half = separators / 2;
    Text tail = shown;
    StripLeadingDirs(tail, half, separator);
    const Text head = shown.substr(0, shown.size() - tail.size());
    int two = 2;
    StripLeadingDirs(tail, two, separator);
    shown = head + marker + tail;
    --separators;
  }
  return shown;
}

}  // namespace display
