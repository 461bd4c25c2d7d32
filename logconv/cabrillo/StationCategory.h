// What a log's header says of the station's transmitters: one series over the log is likely
// for one, a series per band or per transmitter for more (as the rules of CQ WPX, for one,
// give each transmitter of a multi-two station its own series and each band of a multi-multi
// station its own).
#pragma once

#include <optional>
#include <string_view>

namespace logconv {

enum class StationTransmitters {
  kUnsaid,
  kOne,
  kMore,
};

// Reads the header lines one by one: Cabrillo 3.0's CATEGORY-TRANSMITTER: (ONE, TWO, LIMITED,
// UNLIMITED, SWL), which says it outright wherever it stands, else CATEGORY-OPERATOR:
// SINGLE-OP or Cabrillo 2.0's CATEGORY: (SINGLE-OP ..., MULTI-ONE, MULTI-TWO, MULTI-MULTI ...).
class StationCategory {
 public:
  void HeaderLine(std::string_view line);
  StationTransmitters Transmitters() const;

 private:
  std::optional<StationTransmitters> transmittersSaid_;
  std::optional<StationTransmitters> categorySays_;
};

}  // namespace logconv
