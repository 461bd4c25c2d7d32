// A rewrite that fails at any step, for causes every host can bring about for real: files held
// by another program, read-only files, a folder in the work file's place, the log being the
// work file itself. Each checks the code, the message, and what the log and the work file hold
// afterwards: the log is untouched until the work file is complete.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "logconv/FileSystem.h"
#include "tests/RecordingFileSystem.h"
#include "tests/RewriteFixtures.h"

using namespace logconv;
using namespace std::string_literals;
using namespace testing_support;

namespace {

TEST_F(RewriteFailure, shouldLeaveBothFilesWhenAnotherProgramWritesTheLog) {
  WriteBytes("temp.txt", "kept");
  {
    LockHolder other("log.cbr", /*exclusive=*/true);
    const auto failure = RunExpectingFailure("log.cbr");
    EXPECT_EQ(failure.code, 32);
    EXPECT_EQ(failure.message, "I/O error 32");
  }
  EXPECT_EQ(ReadBytes("log.cbr"), kLog);
  EXPECT_EQ(ReadBytes("temp.txt"), "kept");
  ExpectBothClosedAndARunWorks();
}

TEST_F(RewriteFailure, shouldLeaveTheLogWhenTheWorkFileIsReadOnly) {
  WriteBytes("temp.txt", "kept");
  MakeReadOnly("temp.txt");
  const auto outcome =
      RunUnprivileged(folder_.Path(), [] { ChangeControlGroups("log.cbr", kSerial, ""); });
  EXPECT_EQ(outcome.code, 5);
  EXPECT_EQ(outcome.message, "File access denied");
  EXPECT_EQ(ReadBytes("log.cbr"), kLog);
  EXPECT_EQ(ReadBytes("temp.txt"), "kept");
}

TEST_F(RewriteFailure, shouldDenyAFolderInTheWorkFilesPlace) {
  MakeFolder("temp.txt");
  const auto failure = RunExpectingFailure("log.cbr");
  EXPECT_EQ(failure.code, 5);
  EXPECT_EQ(failure.message, "File access denied");
  EXPECT_EQ(ReadBytes("log.cbr"), kLog);
  std::filesystem::remove("temp.txt");
  ExpectBothClosedAndARunWorks();
}

TEST_F(RewriteFailure, shouldLeaveBothFilesWhenAnotherProgramReadsTheWorkFile) {
  WriteBytes("temp.txt", "kept");
  LockHolder other("temp.txt", /*exclusive=*/false);
  const auto failure = RunExpectingFailure("log.cbr");
  EXPECT_EQ(failure.code, 32);
  EXPECT_EQ(ReadBytes("log.cbr"), kLog);
  EXPECT_EQ(ReadBytes("temp.txt"), "kept");
}

TEST_F(RewriteFailure, shouldNeverOpenTheLogAsItsOwnWorkFile) {
  WriteBytes("temp.txt", kLog);
  for (const std::string& source : {"temp.txt"s, folder_ / "temp.txt", "./temp.txt"s}) {
    const auto failure = RunExpectingFailure(source);
    EXPECT_EQ(failure.code, 32) << source;
    EXPECT_EQ(failure.message, "I/O error 32");
    EXPECT_EQ(ReadBytes("temp.txt"), kLog) << source;
  }
}

TEST_F(RewriteFailure, shouldReportAMissingLogAtTheFirstReadAndCreateNothingThere) {
  MakeFolder("folder.cbr");
  for (const std::string& source : {"missing.cbr"s, "folder.cbr"s, ""s, "no-folder/x.cbr"s}) {
    const auto failure = RunExpectingFailure(source);
    EXPECT_EQ(failure.code, 104) << source;
    EXPECT_EQ(failure.message, "I/O error 104");
    EXPECT_EQ(ReadBytes("temp.txt"), "") << source;
  }
  EXPECT_FALSE(Exists("missing.cbr"));
  EXPECT_EQ(ReadBytes("log.cbr"), kLog);
  ExpectBothClosedAndARunWorks();
}

// A disk that fills up cannot be had on every host, so the file layer is also told to fail the
// writes as a full disk would: in the middle of the first pass, and at the work file's Close.
TEST_F(RewriteFailure, shouldLeaveTheLogWhenWritingTheWorkFileFails) {
  const std::string bigLog = LogOfContacts(50);
  WriteBytes("log.cbr", bigLog);
  for (const int n : {1, 5}) {
    RecordingFileSystem recorder;
    recorder.Fail("Write temp.txt", n, 112);
    ScopedFileSystem scoped(recorder);
    const auto failure = RunExpectingFailure("log.cbr");
    EXPECT_EQ(failure.code, 112);
    EXPECT_EQ(failure.message, "I/O error 112");
    EXPECT_EQ(ReadBytes("log.cbr"), bigLog);
    EXPECT_EQ(std::count(recorder.calls.begin(), recorder.calls.end(), "OpenWrite log.cbr"), 0);
    RemoveFile("temp.txt");
  }
}

TEST_F(RewriteFailure, shouldLeaveTheLogWhenTheWorkFileIsGoneBeforeTheSecondPass) {
  RecordingFileSystem recorder;
  recorder.Before("OpenRead temp.txt", 1, [] { RemoveFile("temp.txt"); });
  ScopedFileSystem scoped(recorder);
  const auto failure = RunExpectingFailure("log.cbr");
  EXPECT_EQ(failure.code, 2);
  EXPECT_EQ(failure.message, "File not found");
  EXPECT_EQ(ReadBytes("log.cbr"), kLog);
}

TEST_F(RewriteFailure, shouldKeepTheWholeRewriteInTheWorkFileWhenTheLogIsReadOnly) {
  MakeReadOnly("log.cbr");
  const auto outcome =
      RunUnprivileged(folder_.Path(), [] { ChangeControlGroups("log.cbr", kSerial, ""); });
  EXPECT_EQ(outcome.code, 5);
  EXPECT_EQ(outcome.message, "File access denied");
  EXPECT_EQ(ReadBytes("log.cbr"), kLog);
  EXPECT_EQ(WithTimeAsT(ReadBytes("temp.txt")), kRewritten);
  ExpectBothClosedAndARunWorks();
}

TEST_F(RewriteFailure, shouldKeepTheWholeRewriteInTheWorkFileWhenAnotherProgramReadsTheLog) {
  LockHolder other("log.cbr", /*exclusive=*/false);
  const auto failure = RunExpectingFailure("log.cbr");
  EXPECT_EQ(failure.code, 32);
  EXPECT_EQ(ReadBytes("log.cbr"), kLog);
  EXPECT_EQ(WithTimeAsT(ReadBytes("temp.txt")), kRewritten);
}

// A disk that fills up between the two passes cannot be had on demand, so the file layer is
// told to fail the first write to the log as a full disk would.
TEST_F(RewriteFailure, shouldKeepTheWholeRewriteInTheWorkFileWhenRefillingTheLogFails) {
  const std::string bigLog = LogOfContacts(10);
  WriteBytes("log.cbr", bigLog);
  RecordingFileSystem recorder;
  recorder.Fail("Write log.cbr", 2, 112);
  ScopedFileSystem scoped(recorder);
  const auto failure = RunExpectingFailure("log.cbr");
  EXPECT_EQ(failure.code, 112);
  const std::string work = ReadBytes("temp.txt");
  EXPECT_EQ(ReadBytes("log.cbr"), work.substr(0, 128));  // only the part written so far
  EXPECT_EQ(std::count(work.begin(), work.end(), '\n'), 11);
}

}  // namespace
