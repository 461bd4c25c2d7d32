// The station's transmitters as a Cabrillo header says them.
#include "logconv/cabrillo/StationCategory.h"

#include "logconv/base/Text.h"

namespace logconv {

namespace {

// The value of a header line with this tag, blanks before it left out; none for another line.
std::optional<std::string_view> HeaderValue(std::string_view line, std::string_view tag) {
  if (line.size() < tag.size() || !SameUpperAscii(line.substr(0, tag.size()), tag)) {
    return std::nullopt;
  }
  std::string_view value = line.substr(tag.size());
  while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
  return value;
}

bool BeginsWith(std::string_view value, std::string_view word) {
  return value.size() >= word.size() && SameUpperAscii(value.substr(0, word.size()), word);
}

// CATEGORY-TRANSMITTER: by the Cabrillo 3.0 header: ONE, TWO, LIMITED, UNLIMITED, SWL.
std::optional<StationTransmitters> TransmittersSaid(std::string_view value) {
  if (BeginsWith(value, "ONE") || BeginsWith(value, "SWL")) return StationTransmitters::kOne;
  for (const std::string_view more : {"TWO", "LIMITED", "UNLIMITED"}) {
    if (BeginsWith(value, more)) return StationTransmitters::kMore;
  }
  return std::nullopt;
}

// Cabrillo 2.0's CATEGORY: (SINGLE-OP ..., MULTI-ONE, MULTI-TWO, MULTI-MULTI ...) and 3.0's
// CATEGORY-OPERATOR: (a SINGLE-OP has one transmitted signal at a time).
std::optional<StationTransmitters> TransmittersOfCategory(std::string_view value) {
  if (BeginsWith(value, "SINGLE-OP") || BeginsWith(value, "MULTI-ONE")) {
    return StationTransmitters::kOne;
  }
  for (const std::string_view more :
       {"MULTI-TWO", "MULTI-MULTI", "MULTI-LIMITED", "MULTI-UNLIMITED"}) {
    if (BeginsWith(value, more)) return StationTransmitters::kMore;
  }
  return std::nullopt;
}

}  // namespace

void StationCategory::HeaderLine(std::string_view line) {
  if (const auto value = HeaderValue(line, "CATEGORY-TRANSMITTER:")) {
    if (const auto said = TransmittersSaid(*value)) transmittersSaid_ = said;
    return;
  }
  for (const std::string_view tag : {"CATEGORY-OPERATOR:", "CATEGORY:"}) {
    if (const auto value = HeaderValue(line, tag)) {
      if (const auto said = TransmittersOfCategory(*value)) categorySays_ = said;
    }
  }
}

StationTransmitters StationCategory::Transmitters() const {
  return transmittersSaid_.value_or(categorySays_.value_or(StationTransmitters::kUnsaid));
}

}  // namespace logconv
