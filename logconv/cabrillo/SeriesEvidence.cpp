// What the old groups say of whether they are a series.
#include "logconv/cabrillo/SeriesEvidence.h"

#include <algorithm>

#include "logconv/cabrillo/RefusalText.h"

namespace logconv {

namespace {

// Digits alone, as every serial number a contest's rules ask for is written ("001", "1417").
bool IsNumber(std::string_view group) {
  return !group.empty() &&
         std::all_of(group.begin(), group.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Three lines that send the same are the fewest from which "every line" says something.
constexpr std::int64_t kFewestForTheSame = 3;

}  // namespace

void SeriesEvidence::Group(std::string_view group) {
  if (groups_ == 0) {
    first_ = Text(group);
  } else if (allSame_ && group != first_) {
    allSame_ = false;
  }
  ++groups_;
  if (!sawNumber_ && IsNumber(group)) sawNumber_ = true;
}

std::optional<Text> SeriesEvidence::WhyNoSeries() const {
  if (groups_ == 0) return std::nullopt;
  // Built by appending: gcc warns of overlaps that cannot happen in chains of + on literals.
  Text words;
  if (allSame_ && groups_ >= kFewestForTheSame) {
    words.append("Every contact line sends \"").append(FieldForMessage(first_));
    words.append(
        "\": a serial number is never the same twice, so this log's exchange is not one, and "
        "nothing was changed");
    return words;
  }
  if (!sawNumber_) {
    words.append("No contact line sends a number after its signal report (the first sends \"");
    words.append(FieldForMessage(first_));
    words.append("\"): this log's exchange is not a serial number, so nothing was changed");
    return words;
  }
  return std::nullopt;
}

}  // namespace logconv
