// A clock of the test's own: it shows one local time, and its waits pass at once, each pause
// moving its count on by the pause's milliseconds; the test may act when the count reaches a
// moment of its choosing, as another program would meanwhile.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <utility>

#include "logconv/system/Clock.h"

namespace testing_support {

// 2003-01-01 15:04:05: an afternoon hour, so that a 12-hour clock ("03") shows.
inline std::tm AnAfternoon() {
  std::tm at{};
  at.tm_year = 2003 - 1900;
  at.tm_mon = 0;
  at.tm_mday = 1;
  at.tm_hour = 15;
  at.tm_min = 4;
  at.tm_sec = 5;
  return at;
}

class TestClock final : public logconv::Clock {
 public:
  explicit TestClock(std::tm at = AnAfternoon()) : at_(at) {}

  std::tm LocalNow() override { return at_; }
  std::int64_t SteadyMilliseconds() override { return now_; }
  void Pause(std::int64_t milliseconds) override {
    now_ += milliseconds;
    if (act_ && now_ >= actAt_) std::exchange(act_, nullptr)();
  }

  // Runs act once the pauses have added up to milliseconds.
  void At(std::int64_t milliseconds, std::function<void()> act) {
    actAt_ = milliseconds;
    act_ = std::move(act);
  }
  // How long the pauses have added up to.
  std::int64_t Waited() const { return now_; }

 private:
  std::tm at_;
  std::int64_t now_ = 0;
  std::int64_t actAt_ = 0;
  std::function<void()> act_;
};

}  // namespace testing_support
