// The requests to end a program on POSIX: SIGINT, SIGTERM and SIGHUP. Only POSIX signal calls
// live here.
#include <signal.h>

#include "logconv/system/StopSignals.h"

namespace logconv {

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The request the handler makes; set only while a StopOnSignals lives.
StopRequest* requested = nullptr;
struct sigaction previous[sizeof kSignals / sizeof kSignals[0]];

// Async-signal-safe: a store to a lock-free atomic.
extern "C" void RequestStop(int) {
  if (StopRequest* stop = requested) stop->Request();
}

}  // namespace

StopOnSignals::StopOnSignals(StopRequest& stop) {
  requested = &stop;
  struct sigaction action {};
  action.sa_handler = RequestStop;
  sigemptyset(&action.sa_mask);
  // The run's own calls go on as if nothing had come: it looks at the request itself.
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i) {
    ::sigaction(kSignals[i], nullptr, &previous[i]);
    // A signal ignored when the program started (nohup, "trap '' INT" in a script) stays
    // ignored: whoever started it asked that the program go on.
    if (previous[i].sa_handler == SIG_IGN) continue;
    ::sigaction(kSignals[i], &action, nullptr);
  }
}

StopOnSignals::~StopOnSignals() {
  for (std::size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i) {
    ::sigaction(kSignals[i], &previous[i], nullptr);
  }
  requested = nullptr;
}

}  // namespace logconv
