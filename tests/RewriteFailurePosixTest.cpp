// The failures that take POSIX to bring about: a log others may write but not read, a folder
// that may not be written, a disk that is really full, and the log reached through a symbolic
// link to the work file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "logconv/FileSystem.h"
#include "tests/RecordingFileSystem.h"
#include "tests/RewriteFixtures.h"
#include "tests/SmallFileSystem.h"

using namespace logconv;
using namespace testing_support;

namespace {

TEST_F(RewriteFailure, shouldRefuseTheLogReachedThroughALinkToTheWorkFile) {
  WriteBytes("temp.txt", kLog);
  ::symlink("temp.txt", "link.cbr");
  EXPECT_EQ(RunExpectingFailure("link.cbr").code, 32);
  EXPECT_EQ(ReadBytes("temp.txt"), kLog);
}

TEST_F(RewriteFailure, shouldLeaveBothFilesWhenTheLogCannotBeRead) {
  WriteBytes("temp.txt", "kept");
  ::chmod("log.cbr", 0200);
  const auto outcome =
      RunUnprivileged(folder_.Path(), [] { ChangeControlGroups("log.cbr", kSerial, ""); });
  EXPECT_EQ(outcome.code, 5);
  EXPECT_EQ(outcome.message, "File access denied");
  MakeWritable("log.cbr");
  EXPECT_EQ(ReadBytes("log.cbr"), kLog);
  EXPECT_EQ(ReadBytes("temp.txt"), "kept");
}

TEST_F(RewriteFailure, shouldMakeNoWorkFileInAFolderThatCannotBeWritten) {
  const auto outcome = RunUnprivileged(folder_.Path(), [&] {
    ::chmod(folder_.Path().c_str(), 0500);
    ChangeControlGroups("log.cbr", kSerial, "");
  });
  EXPECT_EQ(outcome.code, 5);
  EXPECT_EQ(ReadBytes("log.cbr"), kLog);
  EXPECT_FALSE(Exists("temp.txt"));
}

// The work file's folder on a real file system that fills up while the log is copied into it.
TEST_F(RewriteFailure, shouldLeaveTheLogWhenTheDiskFillsWhileTheWorkFileIsWritten) {
  const std::string bigLog = LogOfContacts(1000);
  WriteBytes("log.cbr", bigLog);
  MakeFolder("small");
  bool available = false;
  const auto outcome = RunOnSmallFileSystem(
      folder_ / "small", 16384, [&] { ChangeControlGroups(folder_ / "log.cbr", kSerial, ""); },
      available);
  if (!available) GTEST_SKIP() << "no private mount namespace here; the injected row stands";
  EXPECT_EQ(outcome.code, 112);
  EXPECT_EQ(outcome.message, "I/O error 112");
  EXPECT_EQ(ReadBytes("log.cbr"), bigLog);
  ExpectBothClosedAndARunWorks();
}

// The few bytes of a short log wait in the buffer until Close, which finds the disk full.
TEST_F(RewriteFailure, shouldLeaveTheLogWhenTheWorkFilesLastBlockFindsTheDiskFull) {
  const std::string shortLog = "START-OF-LOG: 3.0\r\nEND-OF-LOG:\r\n";
  WriteBytes("log.cbr", shortLog);
  MakeFolder("small");
  bool available = false;
  std::vector<std::string> calls;
  const auto outcome = RunOnSmallFileSystem(
      folder_ / "small", 16384,
      [&] {
        FillTheDisk();
        RecordingFileSystem recorder;
        ScopedFileSystem scoped(recorder);
        try {
          ChangeControlGroups(folder_ / "log.cbr", kSerial, "");
        } catch (...) {
          // The child's view of the calls goes back through the failure's message.
          const std::vector<std::string> tail(recorder.calls.end() - 3, recorder.calls.end());
          if (tail != std::vector<std::string>{"Close " + folder_ / "log.cbr", "Write temp.txt",
                                               "Close temp.txt"}) {
            throw EInOutError(1, "not at the work file's Close");
          }
          throw;
        }
      },
      available);
  if (!available) GTEST_SKIP() << "no private mount namespace here; the injected row stands";
  EXPECT_EQ(outcome.code, 112);
  EXPECT_EQ(outcome.message, "I/O error 112");
  EXPECT_EQ(ReadBytes("log.cbr"), shortLog);
}

TEST_F(RewriteFailure, shouldKeepTheRewrittenLogWhenTheWorkFileCannotBeErased) {
  const auto outcome = RunUnprivileged(folder_.Path(), [&] {
    RecordingFileSystem recorder;
    const std::string folder = folder_.Path();
    recorder.Before("Erase temp.txt", 1, [folder] { ::chmod(folder.c_str(), 0500); });
    ScopedFileSystem scoped(recorder);
    ChangeControlGroups("log.cbr", kSerial, "");
  });
  EXPECT_EQ(outcome.code, 5);
  EXPECT_EQ(outcome.message, "File access denied");
  EXPECT_EQ(WithTimeAsT(ReadBytes("log.cbr")), kRewritten);
  EXPECT_EQ(ReadBytes("temp.txt"), ReadBytes("log.cbr"));
}

}  // namespace
