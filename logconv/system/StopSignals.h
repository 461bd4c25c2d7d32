// The system's requests to end a program (Ctrl-C, a terminal closed, the end of a session),
// turned into a StopRequest while a run goes on: one implementation per platform.
#pragma once

#include "logconv/system/StopRequest.h"

namespace logconv {

// While it lives, the system's requests to end the program do not end it: they make stop
// requested, and the run looks at it where it can stop with the log whole. SIGINT, SIGTERM
// and SIGHUP on POSIX; the console's Ctrl-C, Ctrl-Break and close, logoff and shutdown events
// on Windows, where a close waits (as long as the system lets it) until the run is over.
// Once it is gone, a request ends the program as the system's default would. One at a time.
// A signal that is ignored when it is made stays ignored.
class StopOnSignals {
 public:
  explicit StopOnSignals(StopRequest& stop);
  ~StopOnSignals();
  StopOnSignals(const StopOnSignals&) = delete;
  StopOnSignals& operator=(const StopOnSignals&) = delete;
};

// The exit code of a program ended on such a request, as shells give one ended by SIGINT.
inline constexpr int kExitStopped = 130;

}  // namespace logconv
