// The time of a run and the pauses of its waits, given to the rewrite from outside: the
// system's in the program, a test's own in its tests, so that no result hangs on when, or how
// fast, a test runs.
#pragma once

#include <cstdint>
#include <ctime>

#include "logconv/base/Text.h"

namespace logconv {

class Clock {
 public:
  virtual ~Clock() = default;
  // The local date and time now.
  virtual std::tm LocalNow() = 0;
  // Milliseconds on a count that never goes back, to measure a wait by.
  virtual std::int64_t SteadyMilliseconds() = 0;
  // Lets about this many milliseconds pass before the next try.
  virtual void Pause(std::int64_t milliseconds) = 0;
};

// The system's clock.
Clock& SystemClock();

// The date and time as 'YYYY-MM-DD HH:MM:SS', on the 24-hour clock.
Text TimeText(const std::tm& when);

}  // namespace logconv
