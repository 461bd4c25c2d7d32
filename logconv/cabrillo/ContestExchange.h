// What a contest's own rules have its entrants send, where that is known to hold no serial
// number for anyone: a log of such a contest given serial numbers would no longer show what
// was sent, and every contact would be lost to both stations.
#pragma once

#include <optional>
#include <string_view>

#include "logconv/base/InOutError.h"
#include "logconv/base/Text.h"

namespace logconv {

// What every entrant of the contest sends in place of a serial number ("the CQ zone"), by the
// name its Cabrillo log gives on its CONTEST: line, in any case; empty for a contest not known
// to send none.
std::string_view ExchangeInPlaceOfSerial(std::string_view contest);

// The contest a "CONTEST:" header line names (the tag in any case, the name trimmed); none
// for any other line.
std::optional<std::string_view> ContestOfHeaderLine(std::string_view line);

// A log refused (13) because its contest sends no serial number.
class ContestSendsNoSerial : public EInOutError {
 public:
  ContestSendsNoSerial(std::string_view contest, std::string_view exchange);
};

}  // namespace logconv
