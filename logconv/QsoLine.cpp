// Contact lines: telling them apart, and putting a new sent control group into one.
#include "logconv/QsoLine.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>

#include "logconv/ByteScan.h"

namespace logconv {

namespace {
constexpr char kQsoKeyword[] = "QSO:";
constexpr std::size_t kKeywordLength = sizeof(kQsoKeyword) - 1;
constexpr int kSentControlGroupField = 7;

bool IsSeparator(char c) {
  return c == ' ' || c == '\t';
}
// A signal report: a digit 1 to 5, then one or two of the digits 1 to 9 or the letter N, as in
// 59, 599 and 5NN.
bool IsSignalReport(std::string_view field) {
  if (field.size() < 2 || field.size() > 3 || field[0] < '1' || field[0] > '5') return false;
  return std::all_of(field.begin() + 1, field.end(),
                     [](char c) { return (c >= '1' && c <= '9') || c == 'N' || c == 'n'; });
}
}  // namespace

bool HasOneFieldSentExchange(const Text& line) {
  constexpr int kSentReportField = 6;
  std::string_view rest(line);
  rest.remove_prefix(std::min(kKeywordLength, rest.size()));
  int count = 0;
  std::string_view sentReport;
  for (;;) {
    const auto start = rest.find_first_not_of(" \t");
    if (start == std::string_view::npos) break;
    rest.remove_prefix(start);
    const auto length = std::min(rest.find_first_of(" \t"), rest.size());
    if (++count == kSentReportField) sentReport = rest.substr(0, length);
    if (count > 9) return false;
    rest.remove_prefix(length);
  }
  return (count == 8 || count == 9) && !IsSignalReport(sentReport);
}

bool IsQsoLine(const Text& line) {
  return line.compare(0, kKeywordLength, kQsoKeyword) == 0;
}

Text FormatSerialNumber(std::int64_t serial) {
  char digits[24];
  const auto written = std::to_chars(digits, digits + sizeof digits, serial).ptr - digits;
  const auto count = static_cast<std::size_t>(written);
  Text text(count < 5 ? 5 - count : 0, ' ');
  text.append(digits, count);
  return text;
}

Text ReplaceSentControlGroup(Text line, const Text& group) {
  const char* const begin = line.data();
  const char* const end = begin + line.size();
  const char* p = begin + std::min(kKeywordLength, line.size());
  // Without a seventh field nothing is removed and the group goes after the last field.
  const char* cutFrom = p;
  const char* cutTo = p;
  for (int field = 1; field <= kSentControlGroupField; ++field) {
    // The text's own terminating NUL at end is no separator, so it stops this walk.
    while (IsSeparator(*p)) ++p;
    if (p == end) break;
    const char* const start = p;
    // Separators are at or below the blank, and few other bytes of a line are; a control
    // byte or a NUL belongs to its field.
    p = FindFirstBelow(p, end, ' ' + 1, IsSeparator);
    cutFrom = cutTo = p;
    if (field == kSentControlGroupField) cutFrom = start - 1;  // with its separator
  }
  // A group that does not begin with a blank gets one, so that it never runs into the report.
  const std::size_t blank = !group.empty() && group.front() != ' ' ? 1 : 0;
  const auto at = static_cast<std::size_t>(cutFrom - begin);
  // In place, so that the caller's line keeps its storage: make room, then fill it.
  line.replace(at, static_cast<std::size_t>(cutTo - cutFrom), group.size() + blank, ' ');
  group.copy(line.data() + at + blank, group.size());
  return line;
}

}  // namespace logconv
