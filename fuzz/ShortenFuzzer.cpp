// Fuzzes the path shortening: the first and last components stay, the text is cut only at
// separators, and a path that fits in its letters or has two separators or fewer comes back
// unchanged.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "display/PathDisplay.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

std::vector<std::string> Components(const std::string& path, char separator) {
  std::vector<std::string> parts(1);
  for (const char c : path) {
    if (c == separator) {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  return parts;
}

// The letters of UTF-8 text: the bytes that begin one.
int Letters(const std::string& text) {
  int letters = 0;
  for (const char c : text) letters += (static_cast<unsigned char>(c) >> 6) != 2;
  return letters;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int limit = data[0] % 80;
  const char separator = (data[0] & 0x80) ? '\\' : '/';
  const std::string path(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string shown = display::ShortenPathForDisplay(path, limit, separator);
  const auto before = Components(path, separator);
  const auto after = Components(shown, separator);
  if (Letters(path) <= limit || before.size() <= 3) {
    Check(shown == path);
    return 0;
  }
  Check(after.front() == before.front());
  Check(after.back() == before.back());
  Check(after.size() >= 3);
  if (shown == path) return 0;
  // Whole components from the front and from the back with one marker between them; the path
  // may hold "..." components of its own, so any of them may be the marker.
  bool explained = false;
  for (std::size_t marker = 1; marker + 1 < after.size() && !explained; ++marker) {
    if (after[marker] != "...") continue;
    const std::size_t tail = after.size() - marker - 1;
    if (marker + tail >= before.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < marker && same; ++i) same = after[i] == before[i];
    for (std::size_t i = 0; i < tail && same; ++i) {
      same = after[after.size() - 1 - i] == before[before.size() - 1 - i];
    }
    explained = same;
  }
  Check(explained);
  return 0;
}
