// The station's transmitters as a Cabrillo header says them.
#include "logconv/cabrillo/StationCategory.h"

#include "logconv/base/Text.h"
#include "logconv/cabrillo/HeaderLine.h"

namespace logconv {

namespace {

// CATEGORY-TRANSMITTER: by the Cabrillo 3.0 header: ONE, TWO, LIMITED, UNLIMITED, SWL.
std::optional<StationTransmitters> TransmittersSaid(std::string_view value) {
  for (const std::string_view one : {"ONE", "SWL"}) {
    if (StartsWithUpperAscii(value, one)) return StationTransmitters::kOne;
  }
  for (const std::string_view more : {"TWO", "LIMITED", "UNLIMITED"}) {
    if (StartsWithUpperAscii(value, more)) return StationTransmitters::kMore;
  }
  return std::nullopt;
}

// Cabrillo 2.0's CATEGORY: (SINGLE-OP ..., MULTI-ONE, MULTI-TWO, MULTI-MULTI ...) and 3.0's
// CATEGORY-OPERATOR: (a SINGLE-OP has one transmitted signal at a time).
std::optional<StationTransmitters> TransmittersOfCategory(std::string_view value) {
  for (const std::string_view one : {"SINGLE-OP", "MULTI-ONE"}) {
    if (StartsWithUpperAscii(value, one)) return StationTransmitters::kOne;
  }
  for (const std::string_view more :
       {"MULTI-TWO", "MULTI-MULTI", "MULTI-LIMITED", "MULTI-UNLIMITED"}) {
    if (StartsWithUpperAscii(value, more)) return StationTransmitters::kMore;
  }
  return std::nullopt;
}

}  // namespace

void StationCategory::HeaderLine(std::string_view line) {
  if (const auto value = HeaderValueOf(line, "CATEGORY-TRANSMITTER:")) {
    if (const auto said = TransmittersSaid(*value)) transmittersSaid_ = said;
    return;
  }
  for (const std::string_view tag : {"CATEGORY-OPERATOR:", "CATEGORY:"}) {
    if (const auto value = HeaderValueOf(line, tag)) {
      if (const auto said = TransmittersOfCategory(*value)) categorySays_ = said;
    }
  }
}

StationTransmitters StationCategory::Transmitters() const {
  return transmittersSaid_.value_or(categorySays_.value_or(StationTransmitters::kUnsaid));
}

}  // namespace logconv
