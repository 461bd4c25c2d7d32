// Contact lines: telling them apart, and putting a new sent control group into one.
#include "logconv/cabrillo/QsoLine.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>
#include <string_view>

#include "logconv/base/ByteScan.h"

namespace logconv {

namespace {
constexpr char kQsoKeyword[] = "QSO:";
constexpr std::size_t kKeywordLength = sizeof(kQsoKeyword) - 1;
constexpr int kSentControlGroupField = 7;

// A signal report: a digit 1 to 5, then one or two of the digits 1 to 9 or the letter N, as in
// 59, 599 and 5NN.
bool IsSignalReport(std::string_view field) {
  const auto isReadabilityOrTone = [](char c) {
    return (c >= '1' && c <= '9') || c == 'N' || c == 'n';
  };
  return (field.size() == 2 || field.size() == 3) && field[0] >= '1' && field[0] <= '5' &&
         isReadabilityOrTone(field[1]) && (field.size() == 2 || isReadabilityOrTone(field[2]));
}

// A signal report in dB, as digital modes send it: a sign and one or two digits, as in -12
// and +05.
bool IsDecibelReport(std::string_view field) {
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  return (field.size() == 2 || field.size() == 3) && (field[0] == '-' || field[0] == '+') &&
         isDigit(field[1]) && (field.size() == 2 || isDigit(field[2]));
}

constexpr int kSentReport = 5;  // the sixth field, counted from 0
constexpr int kGroup = kSentControlGroupField - 1;

// A field the walk has set, as it stands in the line.
std::string_view FieldAt(const char* line, const ContactFields& fields, int index) {
  return std::string_view(line + fields.begin[index], fields.end[index] - fields.begin[index]);
}

std::string_view SentReport(const char* line, const ContactFields& fields) {
  return FieldAt(line, fields, kSentReport);
}

ContactFields::Report ReportOf(std::string_view field) {
  if (IsSignalReport(field)) return ContactFields::Report::kSignal;
  if (IsDecibelReport(field)) return ContactFields::Report::kDecibel;
  return ContactFields::Report::kNone;
}

bool IsAnyReport(std::string_view field) {
  return IsSignalReport(field) || IsDecibelReport(field);
}

bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Up to four letters or digits: the part of a call sign before or after a "/".
bool IsCallAffix(std::string_view part) {
  return !part.empty() && part.size() <= 4 &&
         std::all_of(part.begin(), part.end(), [](char c) { return IsLetter(c) || IsDigit(c); });
}

// The call itself: one or two letters, a digit and a letter, or a letter and a digit; one or
// two digits; one to four letters. Each way of taking the first two characters is tried.
bool IsBareCall(std::string_view call) {
  const auto restFits = [&](std::size_t prefix) {
    std::size_t at = prefix;
    while (at < call.size() && IsDigit(call[at])) ++at;
    const std::size_t digits = at - prefix;
    const std::size_t letters = call.size() - at;
    return digits >= 1 && digits <= 2 && letters >= 1 && letters <= 4 &&
           std::all_of(call.begin() + static_cast<std::ptrdiff_t>(at), call.end(), IsLetter);
  };
  if (call.size() < 3) return false;
  if (IsLetter(call[0]) && restFits(1)) return true;
  if (IsLetter(call[0]) && IsLetter(call[1]) && restFits(2)) return true;
  if (IsDigit(call[0]) && IsLetter(call[1]) && restFits(2)) return true;
  return IsLetter(call[0]) && IsDigit(call[1]) && restFits(2);
}

// A call sign as contest logs write the station worked: K1ABC, 9A5Y, DL/K1ABC/P.
bool IsCallSign(std::string_view field) {
  if (field.size() > 18) return false;
  std::string_view call = field;
  if (const auto slash = call.find('/');
      slash != std::string_view::npos && slash <= 4 && IsCallAffix(call.substr(0, slash))) {
    if (IsBareCall(call.substr(slash + 1, call.find('/', slash + 1) - slash - 1))) {
      call.remove_prefix(slash + 1);
    }
  }
  const auto suffix = call.find('/');
  if (suffix != std::string_view::npos) {
    if (!IsCallAffix(call.substr(suffix + 1))) return false;
    call = call.substr(0, suffix);
  }
  return IsBareCall(call);
}
}  // namespace

ContactFields FindContactFields(const Text& line, std::size_t keywordLength) {
  ContactFields fields;
  const char* const text = line.data();
  const std::size_t size = line.size();
  std::size_t at = std::min(keywordLength, size);
  fields.afterKeyword = at;
  constexpr int kMax = ContactFields::kMaxCounted;
  // Sixty-four bytes a step, which for most lines takes every field the walk needs at once:
  // the separators as a mask, and from it where fields begin and where they end. The k-th
  // begin and the k-th end in a step make one field, unless a field runs on into the next
  // step. A control byte or a NUL is no separator and belongs to its field.
  int count = 0;
  bool open = false;  // whether the field at count runs on from the step before
  // The sixth field's kind is told once, when the walk asks for it or at its end.
  bool sixthTold = false;
  const auto sixthIsSignalReport = [&] {
    fields.sixth = ReportOf(SentReport(text, fields));
    sixthTold = true;
    return fields.sixth == ContactFields::Report::kSignal;
  };
  for (; at < size && count < kMax; at += 64) {
    const std::size_t step = std::min<std::size_t>(64, size - at);
    const std::uint64_t all = step == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << step) - 1;
    const std::uint64_t inFields = ~MaskOfEither64(text + at, step, ' ', '\t') & all;
    const std::uint64_t before = (inFields << 1) | (open ? 1u : 0u);
    std::uint64_t begins = inFields & ~before;
    std::uint64_t ends = ~inFields & before & all;
    if (open) {
      if (ends == 0) continue;
      fields.end[count++] = at + static_cast<std::size_t>(std::countr_zero(ends));
      ends &= ends - 1;
      open = false;
    }
    for (; begins != 0 && count < kMax; begins &= begins - 1) {
      fields.begin[count] = at + static_cast<std::size_t>(std::countr_zero(begins));
      if (ends == 0) {
        open = true;
        break;
      }
      fields.end[count++] = at + static_cast<std::size_t>(std::countr_zero(ends));
      ends &= ends - 1;
    }
    // Past the field after the sent control group, only a line whose sixth field is no
    // signal report is walked on: it may be one whose seventh field is the received call.
    if (count > kSentControlGroupField && count < kMax && sixthIsSignalReport()) {
      count = kMax;
      open = false;
    }
  }
  if (open) {
    fields.end[count++] = size;
    if (count > kSentControlGroupField && sixthIsSignalReport()) count = kMax;
  }
  fields.count = count;
  if (count > kSentReport && !sixthTold) (void)sixthIsSignalReport();
  return fields;
}

bool HasOneFieldSentExchange(const Text& /*line*/, const ContactFields& fields) {
  if (fields.count != 8 && fields.count != 9) return false;
  return fields.sixth != ContactFields::Report::kSignal;
}

bool HasOneFieldSentExchange(const Text& line) {
  return HasOneFieldSentExchange(line, FindContactFields(line));
}

bool LacksSentExchange(const Text& line, const ContactFields& fields) {
  if (fields.count < kSentControlGroupField + 1) return false;
  return fields.sixth != ContactFields::Report::kNone &&
         IsAnyReport(FieldAt(line.data(), fields, kGroup + 1)) &&
         IsCallSign(FieldAt(line.data(), fields, kGroup));
}

bool HasExchangeBeforeGroup(const Text& /*line*/, const ContactFields& fields) {
  if (fields.count < kSentControlGroupField) return false;
  return fields.sixth == ContactFields::Report::kNone;
}

bool HasExchangeBeforeGroup(const Text& line) {
  return HasExchangeBeforeGroup(line, FindContactFields(line));
}

std::string_view SentControlGroupOf(const Text& line, const ContactFields& fields) {
  if (fields.count <= kGroup) return {};
  return FieldAt(line.data(), fields, kGroup);
}

bool IsQsoLine(const Text& line) {
  return line.size() >= kKeywordLength &&
         std::memcmp(line.data(), kQsoKeyword, kKeywordLength) == 0;
}

bool IsXQsoLine(const Text& line) {
  return line.size() >= kXQsoKeywordLength &&
         std::memcmp(line.data(), "X-QSO:", kXQsoKeywordLength) == 0;
}

SerialNumberText::SerialNumberText(std::int64_t first) : text_(std::to_string(first - 1)) {
  if (text_.size() < 5) text_.insert(0, 5 - text_.size(), ' ');
}

const Text& SerialNumberText::Next() {
  // Decimal addition on the text itself: nines roll over to zeros until a digit or a blank
  // of the padding takes the carry; with neither left the number grows by a digit.
  for (std::size_t i = text_.size(); i-- > 0;) {
    char& digit = text_[i];
    if (digit == '9') {
      digit = '0';
      continue;
    }
    digit = digit == ' ' ? '1' : static_cast<char>(digit + 1);
    return text_;
  }
  text_.insert(text_.begin(), '1');
  return text_;
}

void ReplaceSentControlGroup(Text& line, const ContactFields& fields, const Text& group) {
  std::size_t cutFrom = 0;
  std::size_t cutTo = 0;
  if (fields.count > kGroup) {
    cutFrom = fields.begin[kGroup] - 1;  // with its separator
    cutTo = fields.end[kGroup];
  } else {
    // Without a seventh field nothing is removed and the group goes after the last field.
    cutFrom = cutTo = fields.count == 0 ? fields.afterKeyword : fields.end[fields.count - 1];
  }
  // A group that does not begin with a blank gets one, so that it never runs into the report.
  const std::size_t blank = !group.empty() && group.front() != ' ' ? 1 : 0;
  // In place, so that the caller's line keeps its storage: the rest of the line moves by the
  // difference in length, then the group fills the gap.
  const std::size_t removed = cutTo - cutFrom;
  const std::size_t inserted = group.size() + blank;
  const std::size_t rest = line.size() - cutTo;
  if (inserted > removed) line.append(inserted - removed, ' ');
  std::memmove(line.data() + cutFrom + inserted, line.data() + cutTo, rest);
  if (inserted < removed) line.resize(line.size() - (removed - inserted));
  char* const gap = line.data() + cutFrom;
  if (blank != 0) gap[0] = ' ';
  std::memcpy(gap + blank, group.data(), group.size());
}

Text ReplaceSentControlGroup(Text line, const Text& group) {
  const ContactFields fields = FindContactFields(line);
  ReplaceSentControlGroup(line, fields, group);
  return line;
}

}  // namespace logconv
