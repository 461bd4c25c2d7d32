// The rows of the table of failures that take POSIX to bring about: a log others may write but
// not read, a folder that may not be written, a disk that is full (/dev/full), and the log
// reached through a symbolic link to the work file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "logconv/FileSystem.h"
#include "tests/RecordingFileSystem.h"
#include "tests/RewriteFixtures.h"

using namespace logconv;
using namespace testing_support;

namespace {

TEST_F(RewriteFailure, step3_logIsTheWorkFileThroughALink) {
  WriteBytes("temp.txt", kLog);
  ::symlink("temp.txt", "link.cbr");
  EXPECT_EQ(RunExpectingFailure("link.cbr").code, 32);
  EXPECT_EQ(ReadBytes("temp.txt"), kLog);
}

TEST_F(RewriteFailure, step2_logNotReadable) {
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

TEST_F(RewriteFailure, step3_currentFolderNotWritable) {
  const auto outcome = RunUnprivileged(folder_.Path(), [&] {
    ::chmod(folder_.Path().c_str(), 0500);
    ChangeControlGroups("log.cbr", kSerial, "");
  });
  EXPECT_EQ(outcome.code, 5);
  EXPECT_EQ(ReadBytes("log.cbr"), kLog);
  EXPECT_FALSE(Exists("temp.txt"));
}

TEST_F(RewriteFailure, step5_diskFullDuringTheFirstPass) {
  std::string bigLog;
  for (int i = 0; i < 50; ++i) bigLog += kQso1 + "\r\n";
  WriteBytes("log.cbr", bigLog);
  ::symlink("/dev/full", "temp.txt");
  const auto failure = RunExpectingFailure("log.cbr");
  EXPECT_EQ(failure.code, 112);
  EXPECT_EQ(failure.message, "I/O error 112");
  EXPECT_EQ(ReadBytes("log.cbr"), bigLog);
  ExpectBothClosedAndARunWorks();
}

TEST_F(RewriteFailure, step6_lastBlockOfTheWorkFileCannotBeWritten) {
  const std::string shortLog = "START-OF-LOG: 3.0\r\nEND-OF-LOG:\r\n";  // held until Close
  WriteBytes("log.cbr", shortLog);
  ::symlink("/dev/full", "temp.txt");
  RecordingFileSystem recorder;
  ScopedFileSystem scoped(recorder);
  const auto failure = RunExpectingFailure("log.cbr");
  EXPECT_EQ(failure.code, 112);
  EXPECT_EQ(ReadBytes("log.cbr"), shortLog);
  const std::vector<std::string> tail(recorder.calls.end() - 3, recorder.calls.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"Close log.cbr", "Write temp.txt", "Close temp.txt"}));
}

TEST_F(RewriteFailure, step10_workFileCannotBeErased) {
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
