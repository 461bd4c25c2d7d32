// The stop handler given each console event as the system gives it: the events that Wine's
// console cannot send (Ctrl-Break, a close) reach the very handler the program installs.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <optional>

#include "logconv/system/ConsoleEvents.h"
#include "logconv/system/StopSignals.h"

namespace {

// A handler that does not answer within this is taken to wait for the run's end.
constexpr auto kAnswered = std::chrono::seconds(10);

// Ctrl-C and Ctrl-Break ask the run to stop and are taken at once: the run goes on to its next
// safe point and exits 130, instead of the system ending it.
TEST(ConsoleEvents, shouldTakeCtrlCAndCtrlBreakAsAStop) {
  for (const DWORD event : {DWORD{CTRL_C_EVENT}, DWORD{CTRL_BREAK_EVENT}}) {
    SCOPED_TRACE(event);
    logconv::StopRequest stop;
    const logconv::StopOnSignals signals(stop);
    auto answer =
        std::async(std::launch::async, [event] { return logconv::AnswerConsoleEvent(event); });
    ASSERT_EQ(answer.wait_for(kAnswered), std::future_status::ready);
    EXPECT_NE(answer.get(), 0);
    EXPECT_TRUE(stop.Requested());
  }
}

// A close, a logoff or a shutdown asks the run to stop, and is answered only once the run is
// over (the handlers gone), so that the log is finished before the system ends the process.
TEST(ConsoleEvents, shouldHoldACloseUntilTheRunIsOver) {
  for (const DWORD event :
       {DWORD{CTRL_CLOSE_EVENT}, DWORD{CTRL_LOGOFF_EVENT}, DWORD{CTRL_SHUTDOWN_EVENT}}) {
    SCOPED_TRACE(event);
    logconv::StopRequest stop;
    std::optional<logconv::StopOnSignals> signals;
    signals.emplace(stop);
    auto answer =
        std::async(std::launch::async, [event] { return logconv::AnswerConsoleEvent(event); });
    while (!stop.Requested()) std::this_thread::yield();
    EXPECT_EQ(answer.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
    signals.reset();
    ASSERT_EQ(answer.wait_for(kAnswered), std::future_status::ready);
    EXPECT_EQ(answer.get(), 0);
  }
}

// Outside a run the system's default ends the program.
TEST(ConsoleEvents, shouldLeaveAnEventToTheSystemOutsideARun) {
  EXPECT_EQ(logconv::AnswerConsoleEvent(CTRL_C_EVENT), 0);
  EXPECT_EQ(logconv::AnswerConsoleEvent(CTRL_CLOSE_EVENT), 0);
}

}  // namespace
