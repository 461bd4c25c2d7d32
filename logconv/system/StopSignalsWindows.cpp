// The requests to end a program on Windows: the console's control events. Only Windows calls
// live here.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <atomic>

#include "logconv/system/ConsoleEvents.h"
#include "logconv/system/StopSignals.h"

namespace logconv {

namespace {

std::atomic<StopRequest*> requested{nullptr};

// Runs on a thread of the system's own. Ctrl-C and Ctrl-Break are taken; a close, logoff or
// shutdown ends the process once this returns, so it returns only when the run is over (the
// program then exits itself), or when the system's patience runs out first.
BOOL WINAPI RequestStop(DWORD event) {
  return AnswerConsoleEvent(event) ? TRUE : FALSE;
}

}  // namespace

int AnswerConsoleEvent(unsigned long event) {
  StopRequest* stop = requested.load();
  if (!stop) return FALSE;
  stop->Request();
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) return TRUE;
  while (requested.load()) ::Sleep(10);
  return FALSE;
}

StopOnSignals::StopOnSignals(StopRequest& stop) {
  requested.store(&stop);
  ::SetConsoleCtrlHandler(RequestStop, TRUE);
}

StopOnSignals::~StopOnSignals() {
  ::SetConsoleCtrlHandler(RequestStop, FALSE);
  requested.store(nullptr);
}

}  // namespace logconv
