// Contact lines: telling them apart, and putting a new sent control group into one.
#include "logconv/QsoLine.h"

#include <string>

namespace logconv {

namespace {
constexpr char kQsoKeyword[] = "QSO:";
constexpr std::size_t kKeywordLength = sizeof(kQsoKeyword) - 1;
constexpr int kSentControlGroupField = 7;

bool IsSeparator(char c) {
  return c == ' ' || c == '\t';
}
}  // namespace

bool IsQsoLine(const Text& line) {
  return line.compare(0, kKeywordLength, kQsoKeyword) == 0;
}

Text FormatSerialNumber(std::int64_t serial) {
  Text digits = std::to_string(serial);
  if (digits.size() < 5) digits.insert(0, 5 - digits.size(), ' ');
  return digits;
}

Text ReplaceSentControlGroup(Text line, const Text& group) {
  const std::size_t length = line.size();
  std::size_t pos = std::min(kKeywordLength, length);
  // Without a seventh field nothing is removed and the group goes after the last field.
  std::size_t cutFrom = pos;
  std::size_t cutTo = pos;
  for (int field = 1; field <= kSentControlGroupField; ++field) {
    while (pos < length && IsSeparator(line[pos])) ++pos;
    if (pos == length) break;
    const std::size_t start = pos;
    while (pos < length && !IsSeparator(line[pos])) ++pos;
    cutFrom = cutTo = pos;
    if (field == kSentControlGroupField) cutFrom = start - 1;  // with its separator
  }
  // In place, so that the caller's line keeps its storage.
  if (!group.empty() && group.front() != ' ') {
    line.replace(cutFrom, cutTo - cutFrom, " " + group);
  } else {
    line.replace(cutFrom, cutTo - cutFrom, group);
  }
  return line;
}

}  // namespace logconv
