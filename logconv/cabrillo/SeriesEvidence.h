// Whether a log's old seventh fields could be a series of serial numbers at all: a log of
// QSO-party exchanges (a state, a parish, a province, a name) holds no number there, and a
// zone, a power or a member number sent on every contact holds one and the same everywhere,
// which no series does.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "logconv/base/InOutError.h"
#include "logconv/base/Text.h"

namespace logconv {

// A log refused (13) for serial numbers, since what its contact lines send is no series.
class ExchangeIsNoSeries : public EInOutError {
 public:
  explicit ExchangeIsNoSeries(const Text& message) : EInOutError(kErrorInvalidData, message) {}
};

// Fed the old group of every contact line, in order.
class SeriesEvidence {
 public:
  void Group(std::string_view group);
  // Whether a later group can still change what WhyNoSeries says: once a number was seen and
  // two groups differ, none can, and the groups need not be given any more.
  bool Undecided() const { return !sawNumber_ || allSame_; }
  // Why the groups seen are no series: no number among them at all, or three or more that are
  // all the same; nothing when they may be one.
  std::optional<Text> WhyNoSeries() const;

 private:
  std::int64_t groups_ = 0;
  bool sawNumber_ = false;
  bool allSame_ = true;
  Text first_;
};

}  // namespace logconv
