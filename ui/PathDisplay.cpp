// Shortening a log's full path for the one-line source box.
#include "ui/PathDisplay.h"

namespace ui {

using logconv::Text;
using logconv::TextDelete;
using logconv::TextLength;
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

Text ShortenPathForDisplay(const Text& path, int limit, char separator) {
  const Text marker = Text("...") + separator;
  Text shown = path;
  Text scratch = path;
  int separators = 0;
  // A count of 0 strips the copy down to its last component, which leaves the number of separators
  // in separators.
  StripLeadingDirs(scratch, separators, separator);
  while (TextLength(shown) > limit && separators > 2) {
    // With 4 separators "a/b/c/d/e" splits into "a/b/" and "c/d/e"; the tail then loses two
    // folders, giving "a/b/.../e".
    int half = separators / 2;
    Text tail = shown;
    StripLeadingDirs(tail, half, separator);
    const Text head = shown.substr(0, shown.size() - tail.size());
    int two = 2;
    StripLeadingDirs(tail, two, separator);
    shown = head + marker + tail;
    // Two separators went and the marker brought one back; the next round gives "a/.../e", where 2
    // ends the loop.
    --separators;
  }
  return shown;
}

}  // namespace ui
