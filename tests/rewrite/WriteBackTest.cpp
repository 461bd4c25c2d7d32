// The moments around the write-back, where another program's save, a failed cut or a stop
// requested by the system meet the run: the run never says "changed!" of a log it did not
// write, never keeps a work file that holds nobody's only copy, and never cuts a log it cannot
// be sure of. Driven through the file layer, between two of the run's calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "logconv/files/FileSystem.h"
#include "logconv/rewrite/WriteBack.h"
#include "logconv/system/StopRequest.h"
#include "tests/support/LogAlone.h"
#include "tests/support/RecordingFileSystem.h"
#include "tests/support/RewriteFixtures.h"

using namespace logconv;
using namespace testing_support;

namespace {

class WriteBack : public RewriteFailure {
 protected:
  // Runs the rewrite with options, the file layer doing step just before the call named.
  Failure RunWith(const std::string& call, int n, std::function<void()> step,
                  RewriteOptions options = {}) {
    RecordingFileSystem recorder;
    recorder.Before(call, n, std::move(step));
    return FailureOf([&] { (void)RewriteLog(recorder, "log.cbr", options); });
  }
};

// A program that saves by renaming its new file over the log's name, once the log was opened
// for the write-back: the rewrite went into the file renamed away, and the log is the other
// program's. Here the file layer answers as the system would, that the name names another
// file by now.
TEST_F(WriteBack, shouldNotSayChangedWhenTheLogsNameNamesAnotherFileAfterTheWriteBack) {
  WriteBytes("log.cbr", kLog);
  RecordingFileSystem recorder;
  recorder.Fail("Names log.cbr", 1, kErrorFileInvalid);
  const Failure failure = RunExpectingFailure(recorder, "log.cbr");
  EXPECT_EQ(failure.code, 32);
  EXPECT_EQ(failure.message,
            "Another program saved the log while Quillbeck wrote it back, so the log holds "
            "that program's version now, and Quillbeck's whole new log is in \"temp.txt\" "
            "beside it. Look at both, and move that file over the log if it is the one to "
            "keep");
  EXPECT_EQ(WithTimeAsT(ReadBytes("temp.txt")), kRewritten);
}

// The log's folder renamed while the log was written back (the operator tidying up, a sync
// program): the log written, whole, is under its new name, and the run says so, never that it
// is incomplete. Nothing by the name at all is told the same way.
const std::string kMovedMeanwhile =
    "The log was written back whole, but its name no longer names it: it was renamed or moved, "
    "or its folder was, while Quillbeck wrote it back. The log is complete under its new name, "
    "and \"temp.txt\" beside it holds the same new log and may be deleted";

TEST_F(WriteBack, shouldSayTheLogIsCompleteUnderItsNewNameWhenItsFolderWasRenamed) {
#ifndef _WIN32
  // Windows lets nobody rename the folder of a file that is open.
  MakeFolder("contest");
  WriteBytes("contest/log.cbr", kLog);
  RecordingFileSystem recorder;
  recorder.Before("Names contest/log.cbr", 1,
                  [] { std::filesystem::rename("contest", "contest-2027"); });
  const Failure failure = RunExpectingFailure(recorder, "contest/log.cbr");
  EXPECT_EQ(failure.code, 32);
  EXPECT_EQ(failure.message, kMovedMeanwhile);
  EXPECT_EQ(WithTimeAsT(ReadBytes("contest-2027/log.cbr")), kRewritten);
  EXPECT_EQ(ReadBytes("contest-2027/temp.txt"), ReadBytes("contest-2027/log.cbr"));
#endif

  WriteBytes("log.cbr", kLog);
  RecordingFileSystem nothing;
  nothing.Fail("Names log.cbr", 1, kErrorFileNotFound);
  EXPECT_EQ(RunExpectingFailure(nothing, "log.cbr").message, kMovedMeanwhile);
}

// A cut that fails leaves the log whole: the cause is told, and the work file, nobody's only
// copy, goes, so that the next run is not stopped by it.
TEST_F(WriteBack, shouldSayTheLogIsWholeWhenItCannotBeCutShort) {
  for (const std::int32_t code : {kErrorAccessDenied, kErrorIoDevice}) {
    SCOPED_TRACE(code);
    RecordingFileSystem recorder;
    recorder.Fail("Truncate log.cbr", 1, code);
    const Failure failure = RunExpectingFailure(recorder, "log.cbr");
    EXPECT_EQ(failure.code, code);
    EXPECT_EQ(failure.message, InOutErrorMessage(code) +
                                   ". The log could not be cut short to be written again, so it "
                                   "was not changed");
    EXPECT_TRUE(LogAloneHolding("log.cbr", kLog));
  }
  ExpectTheNextRunToWork();
}

// A cut that failed after it cut: the log is no longer whole, so the work file holds the only
// copy of the new log and the backup the only copy of the old one, and both stay.
TEST_F(WriteBack, shouldKeepTheWorkFileAndTheBackupWhenACutFailsAfterItCut) {
  RecordingFileSystem recorder;
  recorder.FailTruncateAfterTheCut("log.cbr", 1, kErrorIoDevice);
  RewriteOptions options;
  options.backupPath = "log.cbr.bak";
  const Failure failure = FailureOf([&] { (void)RewriteLog(recorder, "log.cbr", options); });
  EXPECT_EQ(failure.code, kErrorIoDevice);
  EXPECT_EQ(failure.message, LogIncompleteMessage(InOutErrorMessage(kErrorIoDevice)));
  EXPECT_EQ(ReadBytes("log.cbr"), "");
  EXPECT_EQ(WithTimeAsT(ReadBytes("temp.txt")), kRewritten);
  EXPECT_EQ(ReadBytes("log.cbr.bak"), kLog);
}

// A logger that saves a log of the same size in place and puts its modification time back:
// the change time, which no program sets, still tells.
TEST_F(WriteBack, shouldNoticeALogSavedAtTheSameSizeWithItsModificationTimeSetBack) {
  std::string saved = kLog;
  saved.replace(saved.find("N2CALL"), 6, "N9CALL");
  const Failure failure = RunWith("OpenRewrite log.cbr", 1, [&] {
    const auto modified = std::filesystem::last_write_time("log.cbr");
    WriteBytes("log.cbr", saved);
    std::filesystem::last_write_time("log.cbr", modified);
  });
  EXPECT_EQ(failure.code, 32);
  EXPECT_EQ(failure.message, kLogChanged);
  EXPECT_TRUE(LogAloneHolding("log.cbr", saved));
}

// The last look at the log stands right before the cut: a contact appended while the backup is
// finished is not lost, no backup of this run is left, and no call stands between the last
// look and the cut.
TEST_F(WriteBack, shouldLookAtTheLogAfterTheBackupIsDone) {
  RewriteOptions options;
  options.backupPath = "log.cbr.bak";
  RecordingFileSystem recorder;
  recorder.BeforeWhereStarts("Rename log.cbr.bak.part-", [] { AppendBytes("log.cbr", kAppended); });
  {
    const Failure failure = FailureOf([&] { (void)RewriteLog(recorder, "log.cbr", options); });
    EXPECT_EQ(failure.code, 32);
    EXPECT_EQ(failure.message, kLogChanged);
  }
  EXPECT_TRUE(LogAloneHolding("log.cbr", kLog + kAppended));
  EXPECT_FALSE(Exists("log.cbr.bak"));

  WriteBytes("log.cbr", kLog);
  RecordingFileSystem watched;
  { (void)RewriteLog(watched, "log.cbr", options); }
  const auto& calls = watched.calls;
  const auto cut = std::find(calls.begin(), calls.end(), "Truncate log.cbr");
  ASSERT_NE(cut, calls.end());
  EXPECT_EQ(*(cut - 1), "Identify log.cbr");
}

// A stop requested while the log is whole (Ctrl-C, the end of a session) stops the run there,
// with the log as it was and no work file; one requested once the cut is made waits until the
// log is written back.
TEST_F(WriteBack, shouldStopOnRequestOnlyWhileTheLogIsWhole) {
  struct Moment {
    const char* call;
    int n;
    bool stops;
  };
  const Moment moments[] = {
      {"Read log.cbr", 1, true},        {"Write temp.txt", 1, true},    {"Flush temp.txt", 1, true},
      {"OpenRewrite log.cbr", 1, true}, {"Truncate log.cbr", 1, false}, {"Write log.cbr", 1, false},
      {"Erase temp.txt", 1, false},
  };
  for (const Moment& moment : moments) {
    SCOPED_TRACE(moment.call);
    WriteBytes("log.cbr", kLog);
    StopRequest stop;
    RewriteOptions options;
    options.stop = &stop;
    RecordingFileSystem recorder;
    recorder.Before(moment.call, moment.n, [&] { stop.Request(); });
    if (moment.stops) {
      const Failure failure = FailureOf([&] { (void)RewriteLog(recorder, "log.cbr", options); });
      EXPECT_EQ(failure.code, kErrorOperationAborted);
      EXPECT_EQ(failure.message, kStoppedMessage);
      EXPECT_EQ(ReadBytes("log.cbr"), kLog);
    } else {
      EXPECT_NO_THROW((void)RewriteLog(recorder, "log.cbr", options));
      EXPECT_EQ(WithTimeAsT(ReadBytes("log.cbr")), kRewritten);
    }
    EXPECT_FALSE(Exists("temp.txt"));
  }
}

// A long log is not read to its end once a stop is requested: the first pass stops at the next
// line.
TEST_F(WriteBack, shouldStopTheFirstPassAtTheNextLine) {
  WriteBytes("log.cbr", LogOfContacts(1000));
  StopRequest stop;
  RewriteOptions options;
  options.stop = &stop;
  RecordingFileSystem recorder;
  recorder.Before("Read log.cbr", 2, [&] { stop.Request(); });
  {
    EXPECT_EQ(FailureOf([&] { (void)RewriteLog(recorder, "log.cbr", options); }).code,
              kErrorOperationAborted);
  }
  EXPECT_EQ(std::count(recorder.calls.begin(), recorder.calls.end(), "Read log.cbr"), 2);
  EXPECT_TRUE(LogAloneHolding("log.cbr", LogOfContacts(1000)));
}

}  // namespace
