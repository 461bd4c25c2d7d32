// A rewrite that fails at any step, for causes every host can bring about for real: files held
// by another program, read-only files, a folder in the work file's place, the log being the
// work file itself. Each checks the code, the message, and what the log and the work file hold
// afterwards: the log is untouched until the work file is complete, and a run that leaves the
// log whole leaves no work file of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>

#include "logconv/files/FileSystem.h"
#include "tests/support/Disk.h"
#include "tests/support/LogAlone.h"
#include "tests/support/RecordingFileSystem.h"
#include "tests/support/RewriteFixtures.h"
#include "tests/support/RowName.h"

using namespace logconv;
using namespace std::string_literals;
using namespace testing_support;

namespace {

// What "temp.txt" holds before a run and must hold after it; nullopt for no file at all.
using WorkFileBytes = std::optional<std::string>;

std::optional<std::string> WorkFileNow() {
  return Exists("temp.txt") ? std::optional(ReadBytes("temp.txt")) : std::nullopt;
}

// Another program holds a file open while Change is pressed.
struct LockRow {
  const char* name;
  const char* held;
  bool exclusive;
  WorkFileBytes before;
  WorkFileBytes after;
};

void PrintTo(const LockRow& row, std::ostream* os) {
  *os << row.name;
}

class HeldFile : public RewriteFailure, public testing::WithParamInterface<LockRow> {};

TEST_P(HeldFile, shouldSay32AndLeaveTheLogWholeAndNoWorkFileOfItsOwn) {
  const LockRow& row = GetParam();
  if (row.before) WriteBytes("temp.txt", *row.before);
  {
    LockHolder other(row.held, row.exclusive);
    const auto failure = RunExpectingFailure(Disk(), "log.cbr");
    EXPECT_EQ(failure.code, 32);
    EXPECT_EQ(failure.message, "I/O error 32");
    EXPECT_EQ(ReadBytes("log.cbr"), kLog);
    EXPECT_EQ(WorkFileNow(), row.after);
  }
  if (row.after) RemoveFile("temp.txt");
  ExpectTheNextRunToWork();
}

INSTANTIATE_TEST_SUITE_P(
    AnotherProgram, HeldFile,
    testing::Values(
        // At the log's first open: nothing of this run's is there yet.
        LockRow{"writingTheLog", "log.cbr", true, "kept", "kept"},
        LockRow{"writingTheLogWithNoWorkFile", "log.cbr", true, std::nullopt, std::nullopt},
        // At the work file's open: another program's "temp.txt" is not this run's to erase.
        LockRow{"readingTheWorkFile", "temp.txt", false, "kept", "kept"},
        // At the log's open for writing, after the whole first pass: the log was never
        // touched, so the work file goes, one that was there empty too (it may be the one
        // another run made a moment before).
        LockRow{"readingTheLog", "log.cbr", false, std::nullopt, std::nullopt},
        LockRow{"readingTheLogWithAnEmptyWorkFile", "log.cbr", false, "", std::nullopt}),
    testing_support::RowName());

// A file is read-only for the operator.
struct ReadOnlyRow {
  const char* name;
  const char* readOnly;
  WorkFileBytes before;
  WorkFileBytes after;
};

void PrintTo(const ReadOnlyRow& row, std::ostream* os) {
  *os << row.name;
}

class ReadOnlyFile : public RewriteFailure, public testing::WithParamInterface<ReadOnlyRow> {};

TEST_P(ReadOnlyFile, shouldSay5AndLeaveTheLogWholeAndNoWorkFileOfItsOwn) {
  const ReadOnlyRow& row = GetParam();
  if (row.before) WriteBytes("temp.txt", *row.before);
  MakeReadOnly(row.readOnly);
  const auto outcome =
      RunUnprivileged(folder_.Path(), [] { ChangeControlGroups(Disk(), "log.cbr", kSerial, ""); });
  EXPECT_EQ(outcome.code, 5);
  EXPECT_EQ(outcome.message, "File access denied");
  EXPECT_EQ(ReadBytes("log.cbr"), kLog);
  EXPECT_EQ(WorkFileNow(), row.after);
  MakeWritable(row.readOnly);
  if (row.after) RemoveFile("temp.txt");
  ExpectTheNextRunToWork();
}

INSTANTIATE_TEST_SUITE_P(
    ForTheOperator, ReadOnlyFile,
    testing::Values(ReadOnlyRow{"workFile", "temp.txt", "kept", "kept"},
                    // Found at the log's open for writing, after the whole first pass.
                    ReadOnlyRow{"log", "log.cbr", std::nullopt, std::nullopt},
                    ReadOnlyRow{"logWithAnEmptyWorkFile", "log.cbr", "", std::nullopt}),
    testing_support::RowName());

TEST_F(RewriteFailure, shouldDenyAFolderInTheWorkFilesPlace) {
  MakeFolder("temp.txt");
  const auto failure = RunExpectingFailure(Disk(), "log.cbr");
  EXPECT_EQ(failure.code, 5);
  EXPECT_EQ(failure.message, "File access denied");
  EXPECT_EQ(ReadBytes("log.cbr"), kLog);
  std::filesystem::remove("temp.txt");
  ExpectTheNextRunToWork();
}

TEST_F(RewriteFailure, shouldNeverOpenTheLogAsItsOwnWorkFile) {
  WriteBytes("temp.txt", kLog);
  for (const std::string& source : {"temp.txt"s, folder_ / "temp.txt", "./temp.txt"s}) {
    const auto failure = RunExpectingFailure(Disk(), source);
    EXPECT_EQ(failure.code, 32) << source;
    EXPECT_EQ(failure.message, "I/O error 32");
    EXPECT_EQ(ReadBytes("temp.txt"), kLog) << source;
  }
}

TEST_F(RewriteFailure, shouldReportAMissingLogAtTheFirstReadAndLeaveNothingBehind) {
  MakeFolder("folder.cbr");
  for (const std::string& source : {"missing.cbr"s, "folder.cbr"s, ""s, "no-folder/x.cbr"s}) {
    const auto failure = RunExpectingFailure(Disk(), source);
    EXPECT_EQ(failure.code, 104) << source;
    EXPECT_EQ(failure.message, "I/O error 104");
    EXPECT_FALSE(Exists("temp.txt")) << source;
  }
  EXPECT_FALSE(Exists("missing.cbr"));
  ExpectTheNextRunToWork();
}

// A disk that fills up cannot be had on every host, so the file layer is also told to fail the
// writes as a full disk would: in the middle of the first pass, and at the work file's Close.
TEST_F(RewriteFailure, shouldLeaveTheLogAndNoWorkFileWhenWritingTheWorkFileFails) {
  const std::string bigLog = LogOfContacts(50);
  for (const int n : {1, 5}) {
    WriteBytes("log.cbr", bigLog);
    {
      RecordingFileSystem recorder;
      recorder.Fail("Write temp.txt", n, 112);
      const auto failure = RunExpectingFailure(recorder, "log.cbr");
      EXPECT_EQ(failure.code, 112);
      EXPECT_EQ(failure.message, "I/O error 112");
      EXPECT_EQ(std::count(recorder.calls.begin(), recorder.calls.end(), "Truncate log.cbr"), 0);
    }
    EXPECT_TRUE(LogAloneHolding("log.cbr", bigLog));
    WriteBytes("log.cbr", kLog);
    ExpectTheNextRunToWork();
  }
}

// The log is cut short only while the whole new one can be found by its name. Windows lets
// nobody erase the work file the run holds; elsewhere another program can, and the run stops.
TEST_F(RewriteFailure, shouldLeaveTheLogWhenTheWorkFileIsGoneBeforeTheSecondPass) {
  bool removed = false;
  RecordingFileSystem recorder;
  recorder.Before("Rewind temp.txt", 1, [&] {
    std::error_code failed;
    removed = std::filesystem::remove("temp.txt", failed);
  });
#ifdef _WIN32
  ChangeControlGroups(recorder, "log.cbr", kSerial, "");
  EXPECT_FALSE(removed);
  EXPECT_EQ(WithTimeAsT(ReadBytes("log.cbr")), kRewritten);
#else
  const auto failure = RunExpectingFailure(recorder, "log.cbr");
  EXPECT_TRUE(removed);
  EXPECT_EQ(failure.code, 2);
  EXPECT_EQ(failure.message, "File not found");
  EXPECT_EQ(ReadBytes("log.cbr"), kLog);
#endif
}

// The work file that cannot be erased after such a failure stays; the operator is told of the
// failure that stopped the run, not of the erase.
TEST_F(RewriteFailure, shouldReportTheFirstFailureWhenItsWorkFileCannotBeErased) {
  {
    RecordingFileSystem recorder;
    recorder.Fail("OpenRewrite log.cbr", 1, 32);
    recorder.Fail("Erase temp.txt", 1, 5);
    const auto failure = RunExpectingFailure(recorder, "log.cbr");
    EXPECT_EQ(failure.code, 32);
    EXPECT_EQ(failure.message, "I/O error 32");
    // The erase was tried on the work file still held, which is released afterwards.
    EXPECT_EQ(*(recorder.calls.end() - 2), "Erase temp.txt");
    EXPECT_EQ(recorder.calls.back(), "Close temp.txt");
  }
  EXPECT_EQ(ReadBytes("log.cbr"), kLog);
  EXPECT_EQ(WithTimeAsT(ReadBytes("temp.txt")), kRewritten);
}

// The log is cut short when refilling it fails: the work file is the only whole copy and stays.
TEST_F(RewriteFailure, shouldKeepTheWholeRewriteInTheWorkFileWhenRefillingTheLogFails) {
  const auto failure = FailWhileRefillingTheLog();
  EXPECT_EQ(failure.code, 112);
  EXPECT_EQ(failure.message,
            "I/O error 112. The log is incomplete now, but the whole new log is in \"temp.txt\" "
            "beside it: once the cause is put right, move that file over the log (it starts like "
            "the log and has the \"SOAPBOX:\" line)");
  const std::string work = ReadBytes("temp.txt");
  EXPECT_EQ(ReadBytes("log.cbr"), work.substr(0, 128));  // only the part written so far
  EXPECT_EQ(std::count(work.begin(), work.end(), '\n'), 11);
}

}  // namespace
