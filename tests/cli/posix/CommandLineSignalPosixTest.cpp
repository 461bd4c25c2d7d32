// quillbeck-cli meeting the system's requests to end it (SIGINT from Ctrl-C, SIGTERM, SIGHUP
// from a closed terminal), sent for real at exact moments of a run through the file layer.
#include <gtest/gtest.h>

#include <csignal>

#include "logconv/files/FileSystem.h"
#include "tests/support/CliRun.h"
#include "tests/support/LogAlone.h"
#include "tests/support/RecordingFileSystem.h"
#include "tests/support/RewriteFixtures.h"

using namespace testing_support;

namespace {

CliRun RunWithSignal(const std::vector<std::string>& arguments, const std::string& call, int sig) {
  RecordingFileSystem recorder;
  recorder.Before(call, 1, [sig] { ::raise(sig); });
  return RunCli(arguments, "", logconv::SystemClock(), recorder);
}

// In the first pass: the log stays as it was, the run's temp.txt goes, and the run says so.
TEST(CliSignals, shouldStopInTheFirstPassWithTheLogWhole) {
  for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(sig);
    TempFolder folder;
    WriteBytes("log.cbr", kLog);
    const CliRun run = RunWithSignal({"--serial", "log.cbr"}, "Write " + folder / "temp.txt", sig);
    EXPECT_EQ(run.code, 130);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "log.cbr: Stopped before the log was written back: the log was not changed. "
              "(code 995)\nquillbeck-cli: stopped on request\n");
    EXPECT_TRUE(LogAloneHolding("log.cbr", kLog));
  }
}

// During the write-back: the log is finished first, then the run ends, and no further log is
// touched.
TEST(CliSignals, shouldFinishTheWriteBackBeforeItStops) {
  TempFolder folder;
  WriteBytes("a.cbr", kLog);
  WriteBytes("b.cbr", kLog);
  const CliRun run =
      RunWithSignal({"--serial", "a.cbr", "b.cbr"}, "Truncate " + folder / "a.cbr", SIGINT);
  EXPECT_EQ(run.code, 130);
  EXPECT_EQ(run.out, "a.cbr" + kDone);
  EXPECT_EQ(run.err, "quillbeck-cli: stopped on request; the logs after a.cbr were not touched\n");
  EXPECT_EQ(WithTimeAsT(ReadBytes("a.cbr")), kRewritten);
  EXPECT_TRUE(LogAloneHolding("b.cbr", kLog));
}

// Between runs the system's default comes back: the program is not left deaf to Ctrl-C.
TEST(CliSignals, shouldGiveTheSignalsBackAfterARun) {
  TempFolder folder;
  WriteBytes("log.cbr", kLog);
  EXPECT_EQ(RunCli({"--serial", "log.cbr"}).code, 0);
  for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction after {};
    ::sigaction(sig, nullptr, &after);
    EXPECT_EQ(after.sa_handler, SIG_DFL) << sig;
  }
}

}  // namespace
