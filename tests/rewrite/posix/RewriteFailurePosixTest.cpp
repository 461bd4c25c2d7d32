// The failures that take POSIX to bring about: a log others may write but not read, a folder
// that may not be written, a disk that is really full, and the log reached through a symbolic
// link to the work file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "logconv/files/FileSystem.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Disk.h"
#include "tests/support/LogAlone.h"
#include "tests/support/RecordingFileSystem.h"
#include "tests/support/RewriteFixtures.h"
#include "tests/support/SmallFileSystem.h"

using namespace logconv;
using namespace testing_support;

namespace {

TEST_F(RewriteFailure, shouldRefuseTheLogReachedThroughALinkToTheWorkFile) {
  WriteBytes("temp.txt", kLog);
  ::symlink("temp.txt", "link.cbr");
  EXPECT_EQ(RunExpectingFailure(Disk(), "link.cbr").code, 32);
  EXPECT_EQ(ReadBytes("temp.txt"), kLog);
}

TEST_F(RewriteFailure, shouldLeaveBothFilesWhenTheLogCannotBeRead) {
  WriteBytes("temp.txt", "kept");
  ::chmod("log.cbr", 0200);
  const auto outcome =
      RunUnprivileged(folder_.Path(), [] { ChangeControlGroups(Disk(), "log.cbr", kSerial, ""); });
  EXPECT_EQ(outcome.code, 5);
  EXPECT_EQ(outcome.message, "File access denied");
  MakeWritable("log.cbr");
  EXPECT_EQ(ReadBytes("log.cbr"), kLog);
  EXPECT_EQ(ReadBytes("temp.txt"), "kept");
}

TEST_F(RewriteFailure, shouldMakeNoWorkFileInAFolderThatCannotBeWritten) {
  const auto outcome = RunUnprivileged(folder_.Path(), [&] {
    ::chmod(folder_.Path().c_str(), 0500);
    ChangeControlGroups(Disk(), "log.cbr", kSerial, "");
  });
  EXPECT_EQ(outcome.code, 5);
  EXPECT_TRUE(LogAloneHolding("log.cbr", kLog));
}

// The log's folder on a real file system that fills up while the log is copied into its work
// file there. The failed run takes its work file with it, so the next run finds room again
// and works.
TEST_F(RewriteFailure, shouldLeaveTheLogAndRoomForTheNextRunWhenTheDiskFillsInTheFirstPass) {
  const std::string bigLog = LogOfContacts(1000);
  MakeFolder("small");
  bool available = false;
  // Room for the log and a quarter of its rewrite.
  const auto outcome = RunOnSmallFileSystem(
      folder_ / "small", bigLog.size() + bigLog.size() / 4,
      [&] {
        WriteBytes("log.cbr", bigLog);
        try {
          ChangeControlGroups(Disk(), "log.cbr", kSerial, "");
        } catch (const EInOutError& full) {
          // What the child sees of the small disk goes back through the failure's message.
          if (Exists("temp.txt")) throw EInOutError(1, "temp.txt left on the full disk");
          if (ReadBytes("log.cbr") != bigLog) throw EInOutError(1, "the log was touched");
          WriteBytes("log.cbr", kLog);
          ChangeControlGroups(Disk(), "log.cbr", kSerial, "");
          if (WithTimeAsT(ReadBytes("log.cbr")) != kRewritten) {
            throw EInOutError(1, "no next run");
          }
          throw;
        }
      },
      available);
  if (!available) GTEST_SKIP() << "no private mount namespace here; the injected row stands";
  EXPECT_EQ(outcome.code, 112);
  EXPECT_EQ(outcome.message, "I/O error 112");
}

// The few bytes of a short log wait in the buffer until Close, which finds the disk full.
TEST_F(RewriteFailure, shouldLeaveTheLogWhenTheWorkFilesLastBlockFindsTheDiskFull) {
  // Its rewrite, the soapbox line included, fits in less than one block.
  const std::string shortLog = "START-OF-LOG: 3.0\r\nQSO: 1\r\nEND-OF-LOG:\r\n";
  MakeFolder("small");
  bool available = false;
  std::vector<std::string> calls;
  const auto outcome = RunOnSmallFileSystem(
      folder_ / "small", 16384,
      [&] {
        WriteBytes("log.cbr", shortLog);
        FillTheDisk();
        RecordingFileSystem recorder;
        try {
          ChangeControlGroups(recorder, "log.cbr", kSerial, "");
        } catch (...) {
          // The child's view goes back through the failure's message.
          const std::vector<std::string> tail(recorder.calls.end() - 4, recorder.calls.end());
          if (tail != std::vector<std::string>{"Close log.cbr", "Write temp.txt", "Erase temp.txt",
                                               "Close temp.txt"}) {
            throw EInOutError(1, "not at the work file's last block");
          }
          if (ReadBytes("log.cbr") != shortLog) throw EInOutError(1, "the log was touched");
          if (Exists("temp.txt")) throw EInOutError(1, "temp.txt left on the full disk");
          throw;
        }
      },
      available);
  if (!available) GTEST_SKIP() << "no private mount namespace here; the injected row stands";
  EXPECT_EQ(outcome.code, 112);
  EXPECT_EQ(outcome.message, "I/O error 112");
}

// Two runs on one log at the same moment, as two windows or two scripts would start them: one
// may be refused by the other's hold on a file (32) or its work file (80), but whenever the log
// is whole afterwards, neither has left a "temp.txt" that would stop the next run.
TEST_F(RewriteFailure, shouldLeaveNoWorkFileWhenTwoRunsAtOnceLeaveTheLogWhole) {
  const std::string twice = [] {
    std::string bytes = kRewritten;
    bytes.insert(bytes.find("SOAPBOX"), "SOAPBOX: SENT CONTROL GROUP CHANGE BY QUILLBECK T\r\n");
    const auto first = bytes.find("599    1");
    bytes.replace(first, 8, "599       1");
    const auto second = bytes.find("599    2");
    bytes.replace(second, 8, "599       2");
    return bytes;
  }();
  int succeeded = 0;
  for (int round = 0; round < 150; ++round) {
    WriteBytes("log.cbr", kLog);
    const auto run = [] {
      int code = 0;
      try {
        ChangeControlGroups(Disk(), "log.cbr", kSerial, "");
      } catch (const EInOutError& error) {
        code = error.ErrorCode();
      }
      return code == 0 ? 0 : code == 32 ? 1 : code == 80 ? 2 : 3;
    };
    for (const int status : RunTogether({run, run})) {
      ASSERT_GE(status, 0) << "round " << round;
      ASSERT_LT(status, 3) << "round " << round;
      succeeded += status == 0;
    }
    const std::string after = WithTimeAsT(ReadBytes("log.cbr"));
    ASSERT_TRUE(after == kLog || after == kRewritten || after == twice)
        << "round " << round << ": " << after;
    ASSERT_FALSE(Exists("temp.txt")) << "round " << round;
  }
  EXPECT_GT(succeeded, 0);
}

TEST_F(RewriteFailure, shouldKeepTheRewrittenLogWhenTheWorkFileCannotBeErased) {
  const auto outcome = RunUnprivileged(folder_.Path(), [&] {
    RecordingFileSystem recorder;
    const std::string folder = folder_.Path();
    recorder.Before("Erase temp.txt", 1, [folder] { ::chmod(folder.c_str(), 0500); });
    ChangeControlGroups(recorder, "log.cbr", kSerial, "");
  });
  EXPECT_EQ(outcome.code, 5);
  EXPECT_EQ(outcome.message,
            "The log was rewritten, but the work file \"temp.txt\" beside it could not be erased "
            "(File access denied). It holds a copy of the new log and may be deleted");
  EXPECT_EQ(WithTimeAsT(ReadBytes("log.cbr")), kRewritten);
  EXPECT_EQ(ReadBytes("temp.txt"), ReadBytes("log.cbr"));
}

}  // namespace
