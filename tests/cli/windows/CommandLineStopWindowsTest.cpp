// quillbeck-cli.exe meeting Ctrl-C typed into its console, as an operator stops it, at moments
// this process makes exact by holding a folder's turn. Wine's console turns the key into the
// control event only in a console window, so these tests run on a display of their own; the
// events it cannot send (Ctrl-Break, a close) are given to the handler itself in
// tests/system/windows/ConsoleEventsWindowsTest.cpp.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "logconv/files/host/FolderTurn.h"
#include "tests/support/CliProcessWindows.h"
#include "tests/support/LogAlone.h"
#include "tests/support/RewriteFixtures.h"
#include "tests/support/TempFolder.h"

using namespace testing_support;

namespace {

// Taken and let be: Ctrl-C typed into the run's console reaches this process too while it is
// in that console.
BOOL WINAPI TakeNone(DWORD) {
  return TRUE;
}

// Types Ctrl-C into the console of run (a console of its own), as the operator would: this
// process joins that console for as long as it takes, taking no event itself.
bool TypeCtrlC(const CliProcess& run) {
  ::FreeConsole();
  if (!::AttachConsole(run.Process().dwProcessId)) return false;
  ::SetConsoleCtrlHandler(TakeNone, TRUE);
  const HANDLE in =
      ::CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
  INPUT_RECORD keys[2]{};
  for (INPUT_RECORD& key : keys) {
    key.EventType = KEY_EVENT;
    key.Event.KeyEvent.wRepeatCount = 1;
    key.Event.KeyEvent.wVirtualKeyCode = 'C';
    key.Event.KeyEvent.uChar.UnicodeChar = 'C' - 64;
    key.Event.KeyEvent.dwControlKeyState = LEFT_CTRL_PRESSED;
  }
  keys[0].Event.KeyEvent.bKeyDown = TRUE;
  DWORD written = 0;
  const bool typed = in != INVALID_HANDLE_VALUE && ::WriteConsoleInputW(in, keys, 2, &written);
  if (in != INVALID_HANDLE_VALUE) ::CloseHandle(in);
  // The event reaches the console's processes on threads of their own: this one stays in the
  // console until the run has ended, so that the event finds it still taking none.
  (void)run.Finished();
  ::FreeConsole();
  ::SetConsoleCtrlHandler(TakeNone, FALSE);
  return typed;
}

// Ctrl-C wherever it comes ends the run as a Linux run ends on SIGINT: the wait for the
// folder's turn ends at once, the log before is finished, the logs after are not touched, the
// "stopped" line names them, and the exit code is 130, never 0.
TEST(CliStop, shouldStopOnCtrlCAtTheNextSafePoint) {
  struct Row {
    const char* name;
    std::vector<std::string> arguments;
    const char* heldFolder;  // the folder whose turn this process holds, from the test's folder
    bool firstRewritten;
    const char* stopped;  // the stop line
  };
  const Row rows[] = {
      {"waitingForTheFirstLogsTurn",
       {"--serial", "a.cbr", "sub\\b.cbr"},
       "",
       false,
       "quillbeck-cli: stopped on request; the logs after a.cbr were not touched"},
      {"waitingForTheSecondLogsTurn",
       {"--serial", "a.cbr", "sub\\b.cbr"},
       "sub",
       true,
       "quillbeck-cli: stopped on request"},
      {"inACheck",
       {"--check", "--serial", "a.cbr", "sub\\b.cbr"},
       "",
       false,
       "quillbeck-cli: stopped on request; the logs after a.cbr were not touched"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempFolder folder;
    MakeFolder("sub");
    WriteBytes("a.cbr", kLog);
    WriteBytes("sub\\b.cbr", kLog);
    const std::string held =
        std::string(row.heldFolder).empty() ? folder.Path() : folder.Path() + "\\" + row.heldFolder;
    std::optional<logconv::FolderTurn> turn;
    turn.emplace(held, [] {});
    // In a console of its own, as a program started from its own console window.
    const CliProcess run(row.arguments, "stopped-err.txt", CREATE_NEW_CONSOLE);
    const std::string said = run.WaitForWords("waiting for another run");
    ASSERT_NE(said.find("waiting for another run"), std::string::npos) << said;
    ASSERT_TRUE(TypeCtrlC(run)) << ::GetLastError();
    // Ended while this process still holds the turn: the wait did not go on.
    EXPECT_EQ(run.Finished(), 130u) << run.Said();
    turn.reset();
    const std::string err = run.Said();
    EXPECT_NE(err.find(row.stopped), std::string::npos) << err;
    EXPECT_EQ(err.find("(code"), std::string::npos) << err;
    if (row.firstRewritten) {
      EXPECT_NE(ReadBytes("a.cbr").find("N0CALL 599    1 N1CALL"), std::string::npos);
    } else {
      EXPECT_TRUE(LogAloneHolding("a.cbr", kLog));
    }
    EXPECT_TRUE(LogAloneHolding("sub\\b.cbr", kLog));
  }
}

}  // namespace
