// quillbeck-cli --finish, as an operator uses it after a run was stopped while it wrote the log
// back: it completes that run, and refuses, touching nothing, wherever that is not sure.
#include <gtest/gtest.h>

#include <filesystem>

#include "logconv/files/FileSystem.h"
#include "tests/support/CliRun.h"
#include "tests/support/FolderSnapshot.h"
#include "tests/support/LogAlone.h"
#include "tests/support/RecordingFileSystem.h"
#include "tests/support/RewriteFixtures.h"

using namespace testing_support;

namespace {

// A run stopped while it wrote log.cbr back: the log cut short after its first 64 KiB block,
// temp.txt whole.
std::string StopAWriteBack() {
  WriteBytes("log.cbr", LogOfContacts(2000));
  RecordingFileSystem recorder;
  recorder.Fail("Write " + std::filesystem::absolute("log.cbr").string(), 2, 112);
  { EXPECT_EQ(RunCli({"--serial", "log.cbr"}, "", logconv::SystemClock(), recorder).code, 1); }
  return ReadBytes("temp.txt");
}

TEST(CliFinish, shouldCompleteAWriteBackThatWasStopped) {
  TempFolder folder;
  const std::string whole = StopAWriteBack();
  ASSERT_NE(ReadBytes("log.cbr"), whole);
  const CliRun refused = RunCli({"--serial", "log.cbr"});
  EXPECT_EQ(refused.code, 1);
  EXPECT_NE(refused.err.find("quillbeck-cli --finish"), std::string::npos) << refused.err;

  const CliRun run = RunCli({"--finish", "log.cbr"});
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.out,
            "log.cbr: The stopped run was finished: the log holds the whole new log, and its "
            "temp.txt was erased\n");
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(LogAloneHolding("log.cbr", whole));
}

// "--finish *.cbr" gives every log of the folder: an empty one begins as every rewrite does,
// and must never be filled from another log's work file. The log that was cut short stays
// guarded until its own run is finished.
TEST(CliFinish, shouldFinishOnlyTheLogTheWorkFileWasMadeFor) {
  TempFolder folder;
  const std::string whole = StopAWriteBack();
  const std::string cut = ReadBytes("log.cbr");
  WriteBytes("a.cbr", "");
  const std::string full = std::filesystem::absolute("log.cbr").string();
  const std::string otherLogs =
      "The work file \"temp.txt\" beside the log is not this log's: it was left by a run on \"" +
      full +
      "\", which was stopped, and it may be the only whole copy of that log. Nothing was "
      "changed. Give the command  quillbeck-cli --finish " +
      full + "  to see to it first";

  const CliRun refused = RunCli({"--serial", "a.cbr"});
  EXPECT_EQ(refused.code, 1);
  EXPECT_EQ(refused.err, "a.cbr: " + otherLogs + ". (code 80)\n");
  const CliRun first = RunCli({"--finish", "a.cbr"});
  EXPECT_EQ(first.code, 1);
  EXPECT_EQ(first.err, "a.cbr: " + otherLogs + ". (code 80)\n");
  EXPECT_EQ(ReadBytes("a.cbr"), "");
  EXPECT_EQ(ReadBytes("log.cbr"), cut);
  EXPECT_EQ(ReadBytes("temp.txt"), whole);

  const CliRun both = RunCli({"--finish", "a.cbr", "log.cbr"});
  EXPECT_EQ(both.code, 1);
  EXPECT_EQ(both.err, "a.cbr: " + otherLogs + ". (code 80)\n");
  EXPECT_EQ(both.out,
            "log.cbr: The stopped run was finished: the log holds the whole new log, and its "
            "temp.txt was erased\n");
  EXPECT_EQ(ReadBytes("a.cbr"), "");
  EXPECT_TRUE(LogAloneHolding("log.cbr", whole));
}

TEST(CliFinish, shouldRefuseALogWithNothingToFinishAndTouchNothing) {
  TempFolder folder;
  WriteBytes("log.cbr", kLog);
  WriteBytes("other.cbr", kLog);
  MakeFolder("logs");
  WriteBytes("logs/log.cbr", kLog);
  WriteBytes("logs/temp.txt", "my notes\r\n");
  const FolderSnapshot before(".");
  const CliRun run = RunCli({"--finish", "log.cbr", "logs/log.cbr"});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "log.cbr: There is no \"temp.txt\" beside the log, so there is no stopped run to "
            "finish. Nothing was changed. (code 80)\n"
            "logs/log.cbr: The log is not the beginning of the work file \"temp.txt\", or that "
            "file is no whole rewrite, so Quillbeck cannot tell which copy is whole, and nothing "
            "was changed: look at both. (code 80)\n");
  EXPECT_EQ(FolderSnapshot("."), before);
}

}  // namespace
