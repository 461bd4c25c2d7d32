// quillbeck-cli meeting the system's requests to end it (SIGINT from Ctrl-C, SIGTERM, SIGHUP
// from a closed terminal), sent for real at exact moments of a run through the file layer.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <optional>
#include <thread>
#include <vector>

#include "logconv/files/FileSystem.h"
#include "logconv/files/host/FolderTurn.h"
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
              "log.cbr: Stopped before the log was written back: the log was not changed.\n"
              "quillbeck-cli: stopped on request\n");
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

// A stop wherever it comes in a run over several logs: before the first, between two, in a
// check. The run ends at the next log with the "stopped" line, names the logs it did not touch,
// and exits 130; no log it did not finish is touched.
TEST(CliSignals, shouldStopAtTheNextLogWhereverTheStopComes) {
  struct Row {
    const char* name;
    std::vector<std::string> arguments;
    const char* call;  // the call of the file layer just before which SIGINT comes
    const char* out;
    const char* err;
  };
  const Row rows[] = {
      {"beforeTheFirstLog",
       {"--serial", "a.cbr", "b.cbr"},
       "FullName b.cbr",
       "",
       "quillbeck-cli: stopped on request; a.cbr and the logs after it were not touched\n"},
      {"betweenTwoLogs",
       {"--serial", "a.cbr", "b.cbr"},
       "LookUp b.cbr",
       "a.cbr",
       "b.cbr: Stopped before the log was written back: the log was not changed.\n"
       "quillbeck-cli: stopped on request\n"},
      {"inACheck",
       {"--check", "--serial", "a.cbr", "b.cbr"},
       "Read a.cbr",
       "",
       "a.cbr: Stopped before the log was written back: the log was not changed.\n"
       "quillbeck-cli: stopped on request; the logs after a.cbr were not touched\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempFolder folder;
    WriteBytes("a.cbr", kLog);
    WriteBytes("b.cbr", kLog);
    const std::string call = row.call;
    const std::string name = call.substr(call.find(' ') + 1);
    const CliRun run = RunWithSignal(row.arguments,
                                     call.substr(0, call.find(' ') + 1) +
                                         (call.rfind("FullName", 0) == 0 ? name : folder / name),
                                     SIGINT);
    EXPECT_EQ(run.code, 130);
    EXPECT_EQ(run.out, std::string(row.out).empty() ? "" : std::string(row.out) + kDone);
    EXPECT_EQ(run.err, row.err);
    if (std::string(row.out).empty()) {
      EXPECT_TRUE(LogAloneHolding("a.cbr", kLog));
    }
    EXPECT_TRUE(LogAloneHolding("b.cbr", kLog));
  }
}

// A signal ignored when the program starts (nohup, "trap '' INT" in a script) stays ignored:
// the run goes on to its end.
TEST(CliSignals, shouldLeaveASignalIgnoredAtTheStartIgnored) {
  TempFolder folder;
  WriteBytes("log.cbr", kLog);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction before {};
  ::sigaction(SIGINT, &ignore, &before);
  const CliRun run = RunWithSignal({"--serial", "log.cbr"}, "Write " + folder / "temp.txt", SIGINT);
  struct sigaction after {};
  ::sigaction(SIGINT, &before, &after);
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(after.sa_handler, SIG_IGN);
  EXPECT_EQ(WithTimeAsT(ReadBytes("log.cbr")), kRewritten);
}

// A stop ends the wait for another run of the folder at once: the run does not wait for its
// turn, and leaves the log as it was.
TEST(CliSignals, shouldEndTheWaitForTheFoldersTurnAtOnce) {
  TempFolder folder;
  WriteBytes("log.cbr", kLog);
  std::optional<logconv::FolderTurn> other;
  other.emplace(folder.Path(), [] {});
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::seconds(3));
    other.reset();
  });
  const CliRun run = RunWithSignal({"--serial", "log.cbr"}, "LookUp " + folder / "log.cbr", SIGINT);
  release.join();
  EXPECT_EQ(run.code, 130);
  EXPECT_EQ(run.err.find("waiting for another run"), std::string::npos) << run.err;
  EXPECT_TRUE(LogAloneHolding("log.cbr", kLog));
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
