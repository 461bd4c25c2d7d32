// The window when the session ends (SIGTERM, SIGHUP) while it rewrites a log: the log is made
// safe first, no box waits for a user who has gone, and the program ends with 130.
#include <gtest/gtest.h>

#include <csignal>

#include "logconv/files/FileSystem.h"
#include "tests/support/LogAlone.h"
#include "tests/support/RecordingFileSystem.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/FakeDialogs.h"
#include "tests/ui/ShownWindow.h"
#include "tests/ui/UserInput.h"
#include "ui/Unit1.h"

using namespace testing_support;

namespace {

const std::string kLog =
    "START-OF-LOG: 3.0\r\nQSO: 14000 CW 2003-01-01 0000 N0CALL 599 001 "
    "N1CALL 599 002\r\nEND-OF-LOG:\r\n";

class WindowSignal : public ShownWindow {
 protected:
  // Presses Change with the signal sent just before the call named (of the log in folder).
  void ChangeWithSignalBefore(const std::string& call, int sig) {
    dialogs_.fileAnswers = {folder_ / "log.cbr"};
    ClickWithMouse(*form_->Button1);
    recorder_.Before(call + " " + folder_ / "log.cbr", 1, [sig] { ::raise(sig); });
    RunSoon([this] {
      ClickWithMouse(*form_->Button3);
      // A window that did not end would leave the loop running: ended here, it fails below.
      if (ui::Application().ExitCode() == 0) ui::TerminateApplication();
    });
    ui::Application().Run();
  }
  void TearDown() override {
    ui::Application().SetExitCode(0);
    ShownWindow::TearDown();
  }
  logconv::FileSystem& WindowFiles() override { return recorder_; }
  RecordingFileSystem recorder_;
  TempFolder folder_;
  FakeDialogs dialogs_;
  ui::ScopedDialogProvider scoped_{dialogs_};
};

TEST_F(WindowSignal, shouldFinishTheWriteBackThenEnd) {
  WriteBytes("log.cbr", kLog);
  ChangeWithSignalBefore("Truncate", SIGTERM);
  EXPECT_TRUE(ui::Application().Terminated());
  EXPECT_EQ(ui::Application().ExitCode(), 130);
  EXPECT_TRUE(dialogs_.messages.empty());
  EXPECT_NE(ReadBytes("log.cbr").find("599    1 N1CALL"), std::string::npos);
  EXPECT_FALSE(Exists("temp.txt"));
}

TEST_F(WindowSignal, shouldStopBeforeTheWriteBackWithTheLogWholeThenEnd) {
  WriteBytes("log.cbr", kLog);
  ChangeWithSignalBefore("OpenRewrite", SIGHUP);
  EXPECT_TRUE(ui::Application().Terminated());
  EXPECT_EQ(ui::Application().ExitCode(), 130);
  EXPECT_TRUE(dialogs_.messages.empty());
  EXPECT_TRUE(LogAloneHolding("log.cbr", kLog));
}

}  // namespace
