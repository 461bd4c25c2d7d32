// The system's clock.
#include "logconv/system/Clock.h"

#include <chrono>
#include <thread>

namespace logconv {

namespace {

class SystemTime final : public Clock {
 public:
  std::tm LocalNow() override {
    const std::time_t now = std::time(nullptr);
    // The program has one thread, so the shared result of localtime is safe here.
    const std::tm* local = std::localtime(&now);
    return local ? *local : std::tm{};
  }
  std::int64_t SteadyMilliseconds() override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
  void Pause(std::int64_t milliseconds) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  }
};

}  // namespace

Clock& SystemClock() {
  static SystemTime clock;
  return clock;
}

Text TimeText(const std::tm& when) {
  char text[32] = {};
  if (std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &when) == 0) {
    return "0000-00-00 00:00:00";
  }
  return text;
}

}  // namespace logconv
