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

ContactFields FindContactFields(const Text& line) {
  constexpr int kSentReport = 5;  // the sixth field, counted from 0
  ContactFields fields;
  const char* const begin = line.data();
  const char* const end = begin + line.size();
  const char* p = begin + std::min(kKeywordLength, line.size());
  fields.afterKeyword = static_cast<std::size_t>(p - begin);
  while (fields.count < ContactFields::kMaxCounted) {
    // The text's own terminating NUL at end is no separator, so it stops this walk.
    while (IsSeparator(*p)) ++p;
    if (p == end) break;
    const char* const start = p;
    // Separators are at or below the blank, and few other bytes of a line are; a control
    // byte or a NUL belongs to its field.
    p = FindFirstBelow(p, end, ' ' + 1, IsSeparator);
    fields.begin[fields.count] = static_cast<std::size_t>(start - begin);
    fields.end[fields.count] = static_cast<std::size_t>(p - begin);
    // After the sent control group, only a line whose sixth field is no report is counted on:
    // it may be one whose seventh field is the received call.
    if (fields.count++ == kSentControlGroupField - 1 &&
        IsSignalReport(std::string_view(begin + fields.begin[kSentReport],
                                        fields.end[kSentReport] - fields.begin[kSentReport]))) {
      fields.count = ContactFields::kMaxCounted;
      break;
    }
  }
  return fields;
}

bool HasOneFieldSentExchange(const Text& line, const ContactFields& fields) {
  constexpr int kSentReport = 5;  // the sixth field, counted from 0
  if (fields.count != 8 && fields.count != 9) return false;
  const std::string_view report(line.data() + fields.begin[kSentReport],
                                fields.end[kSentReport] - fields.begin[kSentReport]);
  return !IsSignalReport(report);
}

bool HasOneFieldSentExchange(const Text& line) {
  return HasOneFieldSentExchange(line, FindContactFields(line));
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

void ReplaceSentControlGroup(Text& line, const ContactFields& fields, const Text& group) {
  constexpr int kGroup = kSentControlGroupField - 1;
  // Without a seventh field nothing is removed and the group goes after the last field.
  std::size_t cutFrom = fields.count == 0 ? fields.afterKeyword : fields.end[fields.count - 1];
  std::size_t cutTo = cutFrom;
  if (fields.count > kGroup) {
    cutFrom = fields.begin[kGroup] - 1;  // with its separator
    cutTo = fields.end[kGroup];
  }
  // A group that does not begin with a blank gets one, so that it never runs into the report.
  const std::size_t blank = !group.empty() && group.front() != ' ' ? 1 : 0;
  // In place, so that the caller's line keeps its storage: make room, then fill it.
  line.replace(cutFrom, cutTo - cutFrom, group.size() + blank, ' ');
  group.copy(line.data() + cutFrom + blank, group.size());
}

Text ReplaceSentControlGroup(Text line, const Text& group) {
  const ContactFields fields = FindContactFields(line);
  ReplaceSentControlGroup(line, fields, group);
  return line;
}

}  // namespace logconv
