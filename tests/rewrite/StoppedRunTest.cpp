// What a run says when it finds the work file of an earlier run that was stopped, and finishing
// the write-back that such a run left undone. The leftovers are cut from real rewrites, at the
// places where a stopped run leaves them; a run that finds one touches nothing, and says which
// copy is whole only where that is sure.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "logconv/files/FileSystem.h"
#include "logconv/rewrite/StoppedRun.h"
#include "tests/support/Disk.h"
#include "tests/support/FolderSnapshot.h"
#include "tests/support/LogAlone.h"
#include "tests/support/RecordingFileSystem.h"
#include "tests/support/RewriteFixtures.h"
#include "tests/support/RowName.h"

using namespace logconv;
using namespace testing_support;

namespace {

// Lower case in its header, as loggers write it, so that the log can never pass for a beginning
// of its own rewrite.
const std::string kMixedCaseLog = "START-OF-LOG: 3.0\r\nCreated-By: a logger\r\n" + kQso1 + "\r\n" +
                                  kQso2 + "\r\nEND-OF-LOG:\r\n";

// What a whole run writes for log, made in a folder of its own.
std::string RewriteOf(const std::string& log, ControlGroupMode mode = kSerial,
                      const std::string& text = "") {
  MakeFolder("elsewhere");
  WriteBytes("elsewhere/log.cbr", log);
  ChangeControlGroups(Disk(), "elsewhere/log.cbr", mode, text);
  const std::string rewritten = ReadBytes("elsewhere/log.cbr");
  std::filesystem::remove_all("elsewhere");
  return rewritten;
}

const std::string kFirstPassStopped =
    "An earlier run was stopped before it changed the log: the log is whole, and \"temp.txt\" "
    "beside it holds only what that run had written of the new log. Delete it, and try again. "
    "Nothing was changed";
const std::string kWrittenBack =
    "An earlier run rewrote the log but was stopped before it erased its work file "
    "\"temp.txt\", which holds the very same bytes as the log: the log is complete, and that "
    "file may be deleted. Nothing was changed";

const std::string kUnrecorded =
    "\"temp.txt\" beside the log holds a whole new log that the log is a beginning of, as a run "
    "stopped while it wrote a log back leaves them, but no record says that it was made for "
    "this log (\"temp.txt.quillbeck\" beside it is missing, or is another work file's), so "
    "Quillbeck cannot tell whose it is. Nothing was changed. If it is this log's, move "
    "\"temp.txt\" over the log yourself";

// A log and the work file beside it, as a stopped run leaves them, made from the whole rewrite
// (upper-cased, with its "SOAPBOX:" line).
struct LeftoverRow {
  const char* name;
  std::function<std::string(const std::string& rewrite)> log;
  std::function<std::string(const std::string& rewrite)> work;
  Leftover leftover;
  // Whether the record of the log the work file was made for stands beside it, as every run
  // since records were kept leaves it.
  bool recorded = true;
};

void PrintTo(const LeftoverRow& row, std::ostream* os) {
  *os << row.name;
}

std::string Whole(const std::string&) {
  return kMixedCaseLog;
}

// The rewrite cut short after the line that begins with start, or n bytes into it.
std::function<std::string(const std::string&)> CutAt(const std::string& start, std::size_t n) {
  return [start, n](const std::string& rewrite) {
    const auto at = rewrite.find(start);
    EXPECT_NE(at, std::string::npos) << start;
    return rewrite.substr(0, at + n);
  };
}

// The rewrite without its SOAPBOX line.
std::string WithoutSoapbox(const std::string& rewrite) {
  const auto at = rewrite.find("SOAPBOX:");
  EXPECT_NE(at, std::string::npos);
  return rewrite.substr(0, at) + rewrite.substr(rewrite.find("\r\n", at) + 2);
}

std::string AsItIs(const std::string& rewrite) {
  return rewrite;
}

const LeftoverRow kLeftovers[] = {
    // Stopped while the log was written back: the log is what was written of the rewrite.
    {"writeBackStoppedAtTheStart", [](const std::string&) { return std::string(); }, AsItIs,
     Leftover::kStoppedWriteBack},
    {"writeBackStoppedInAContactLine", CutAt(kNew1.substr(0, 20), 11), AsItIs,
     Leftover::kStoppedWriteBack},
    {"writeBackStoppedAfterTheSoapboxLine", CutAt("QSO:", 0), AsItIs, Leftover::kStoppedWriteBack},
    // The same bytes without the record: an empty or short log begins as every rewrite does,
    // so nothing says that this log is the one the work file was made for.
    {"writeBackStoppedAtTheStartWithoutARecord", [](const std::string&) { return std::string(); },
     AsItIs, Leftover::kUnrecordedWriteBack, false},
    {"writeBackStoppedInAContactLineWithoutARecord", CutAt(kNew1.substr(0, 20), 11), AsItIs,
     Leftover::kUnrecordedWriteBack, false},
    // Only the erasure was left: the bytes alone say that nothing is lost.
    {"workFileLeftAfterTheWriteBackWithoutARecord", AsItIs, AsItIs, Leftover::kWrittenBack, false},
    // Stopped once the write-back was done, before the work file went.
    {"workFileLeftAfterTheWriteBack", AsItIs, AsItIs, Leftover::kWrittenBack},
    // Stopped in the first pass: the work file is what was written of the rewrite.
    {"firstPassStoppedInTheHeader", Whole, CutAt("CREATED", 3), Leftover::kStoppedFirstPass},
    {"firstPassStoppedInTheSoapboxLine", Whole, CutAt("SOAPBOX", 20), Leftover::kStoppedFirstPass},
    {"firstPassStoppedBeforeAContactLine", Whole, CutAt("QSO:", 0), Leftover::kStoppedFirstPass},
    {"firstPassStoppedInAGroup", Whole, CutAt(kNew1.substr(0, 20), 42),
     Leftover::kStoppedFirstPass},
    {"firstPassStoppedAfterAContactLine", Whole, CutAt(kNew2.substr(0, 20), kNew2.size()),
     Leftover::kStoppedFirstPass},
    {"stoppedBetweenThePasses", Whole, AsItIs, Leftover::kStoppedFirstPass},
    {"firstPassOfAFixedText", Whole,
     [](const std::string&) {
       const std::string rewrite = RewriteOf(kMixedCaseLog, kOther, "kr");
       return rewrite.substr(0, rewrite.find("END"));
     },
     Leftover::kStoppedFirstPass},
    // What cannot be told for sure: nothing is said to be whole.
    {"cutShortLogAddedToSince", [](const std::string& r) { return r.substr(0, 90) + kAppended; },
     AsItIs, Leftover::kUnknown},
    {"notesOfTheOperator", Whole, [](const std::string&) { return std::string("my notes\r\n"); },
     Leftover::kUnknown},
    {"workFileOfAnotherLog", Whole,
     [](const std::string& r) {
       std::string other = r;
       other.replace(other.find("N1CALL"), 6, "DL1ABC");
       return other;
     },
     Leftover::kUnknown},
    {"logABeginningOfAWorkFileInLowerCase",
     [](const std::string&) { return std::string("START-OF-LOG: 3.0\r\n"); },
     [](const std::string&) { return kMixedCaseLog; }, Leftover::kUnknown},
    // An upper-cased CR LF copy of a longer log without the run's SOAPBOX line, which every
    // rewrite has straight before its first contact: no rewrite, so nothing is said to be whole.
    {"workFileWithoutTheSoapboxLine",
     [](const std::string& r) {
       return WithoutSoapbox(r).substr(0, WithoutSoapbox(r).find("QSO:") + 20);
     },
     [](const std::string& r) { return WithoutSoapbox(r); }, Leftover::kUnknown},
    {"workFileWithoutItsLastLineEnd", CutAt("QSO:", 0),
     [](const std::string& r) { return r.substr(0, r.size() - 2); }, Leftover::kUnknown},
};

std::string MessageFor(Leftover leftover) {
  switch (leftover) {
    case Leftover::kStoppedWriteBack:
      return StoppedWriteBackMessage("log.cbr");
    case Leftover::kWrittenBack:
      return kWrittenBack;
    case Leftover::kStoppedFirstPass:
      return kFirstPassStopped;
    case Leftover::kUnrecordedWriteBack:
      return kUnrecorded;
    case Leftover::kOtherLogsWorkFile:
    case Leftover::kUnknown:
      break;
  }
  return kTempTxtExists;
}

class Leftovers : public testing::TestWithParam<LeftoverRow> {
 protected:
  void SetUp() override {
    const std::string rewrite = RewriteOf(kMixedCaseLog);
    // Left as a run stopped in its write-back leaves them, record and all; then given the
    // row's bytes, each file staying the very file it was.
    WriteBytes("log.cbr", kMixedCaseLog);
    {
      RecordingFileSystem recorder;
      recorder.Fail("Write log.cbr", 1, 112);
      ASSERT_EQ(RunExpectingFailure(recorder, "log.cbr").code, 112);
    }
    ASSERT_TRUE(Exists("temp.txt.quillbeck"));
    WriteBytes("log.cbr", GetParam().log(rewrite));
    WriteBytes("temp.txt", GetParam().work(rewrite));
    if (!GetParam().recorded) RemoveFile("temp.txt.quillbeck");
  }
  TempFolder folder_;
};

TEST_P(Leftovers, shouldRefuseTheRunInWordsThatSayWhichCopyIsWhole) {
  const FolderSnapshot before(".");
  const Failure failure = RunExpectingFailure(Disk(), "log.cbr");
  EXPECT_EQ(failure.code, 80);
  EXPECT_EQ(failure.message, MessageFor(GetParam().leftover));
  EXPECT_EQ(FolderSnapshot("."), before);
}

TEST_P(Leftovers, shouldFinishOnlyAWriteBackThatWasStopped) {
  const std::string work = ReadBytes("temp.txt");
  const Leftover leftover = GetParam().leftover;
  if (leftover == Leftover::kStoppedWriteBack || leftover == Leftover::kWrittenBack) {
    EXPECT_EQ(FinishStoppedRewrite(Disk(), "log.cbr", LineFile::kBufferSize), leftover);
    EXPECT_TRUE(LogAloneHolding("log.cbr", work));
    return;
  }
  const FolderSnapshot before(".");
  const Failure failure =
      FailureOf([] { (void)FinishStoppedRewrite(Disk(), "log.cbr", LineFile::kBufferSize); });
  EXPECT_EQ(failure.code, 80);
  if (leftover == Leftover::kStoppedFirstPass) {
    EXPECT_EQ(failure.message, kFirstPassStopped);
  } else if (leftover == Leftover::kUnrecordedWriteBack) {
    EXPECT_EQ(failure.message, kUnrecorded);
  } else {
    EXPECT_EQ(failure.message,
              "The log is not the beginning of the work file \"temp.txt\", or that file is no "
              "whole rewrite, so Quillbeck cannot tell which copy is whole, and nothing was "
              "changed: look at both");
  }
  EXPECT_EQ(FolderSnapshot("."), before);
}

INSTANTIATE_TEST_SUITE_P(StoppedRuns, Leftovers, testing::ValuesIn(kLeftovers), RowName());

class FinishStoppedRewriteTest : public RewriteFailure {};

// A header line "qso: ..." before the first contact is no contact line, and comes back
// upper-cased before the run's own SOAPBOX line: a write-back stopped after it is still told as
// what it is, and finished.
TEST_F(FinishStoppedRewriteTest, shouldTellAStoppedWriteBackAfterALowerCaseQsoHeaderLine) {
  const std::string log = "START-OF-LOG: 3.0\r\nqso: 59 and 001 sent, as the rules say\r\n" +
                          kQso1 + "\r\n" + kQso2 + "\r\nEND-OF-LOG:\r\n";
  WriteBytes("log.cbr", log);
  {
    RecordingFileSystem recorder;
    recorder.Fail("Write log.cbr", 1, 112);
    ASSERT_EQ(RunExpectingFailure(recorder, "log.cbr").code, 112);
  }
  const std::string whole = ReadBytes("temp.txt");
  ASSERT_NE(whole.find("QSO: 59 AND 001 SENT"), std::string::npos);
  const Failure refused = RunExpectingFailure(Disk(), "log.cbr");
  EXPECT_EQ(refused.code, 80);
  EXPECT_EQ(refused.message, StoppedWriteBackMessage("log.cbr"));
  EXPECT_EQ(FinishStoppedRewrite(Disk(), "log.cbr", LineFile::kBufferSize),
            Leftover::kStoppedWriteBack);
  EXPECT_TRUE(LogAloneHolding("log.cbr", whole));
}

// The run that was stopped is finished as its second pass would have: both files held before
// either is read, the log cut only once it is known, made durable before the work file goes.
TEST_F(FinishStoppedRewriteTest, shouldFinishAsTheSecondPassWouldWithBothFilesHeld) {
  ASSERT_EQ(FailWhileRefillingTheLog().code, 112);
  const std::string whole = ReadBytes("temp.txt");
  RecordingFileSystem recorder;
  {
    EXPECT_EQ(FinishStoppedRewrite(recorder, "log.cbr", LineFile::kBufferSize),
              Leftover::kStoppedWriteBack);
  }
  EXPECT_TRUE(LogAloneHolding("log.cbr", whole));
  const auto at = [&](const std::string& call) {
    return std::find(recorder.calls.begin(), recorder.calls.end(), call) - recorder.calls.begin();
  };
  EXPECT_LT(at("OpenReplace temp.txt"), at("Read log.cbr"));
  EXPECT_LT(at("OpenRewrite log.cbr"), at("Read temp.txt"));
  EXPECT_LT(at("Read temp.txt"), at("Truncate log.cbr"));
  EXPECT_LT(at("Flush log.cbr"), at("Erase temp.txt"));
  EXPECT_LT(at("Erase temp.txt"), static_cast<std::ptrdiff_t>(recorder.calls.size()));
}

TEST_F(FinishStoppedRewriteTest, shouldRefuseALogWithoutAWorkFileAndTouchNothing) {
  const FolderSnapshot before(".");
  const Failure failure =
      FailureOf([] { (void)FinishStoppedRewrite(Disk(), "log.cbr", LineFile::kBufferSize); });
  EXPECT_EQ(failure.code, 80);
  EXPECT_EQ(failure.message,
            "There is no \"temp.txt\" beside the log, so there is no stopped run to finish. "
            "Nothing was changed");
  EXPECT_EQ(FolderSnapshot("."), before);
}

// A failure while it refills the log leaves the work file, the only whole copy, as a run's
// second pass does, and a later --finish completes it.
TEST_F(FinishStoppedRewriteTest, shouldKeepTheWorkFileWhenItsOwnWriteBackFails) {
  ASSERT_EQ(FailWhileRefillingTheLog().code, 112);
  const std::string whole = ReadBytes("temp.txt");
  {
    RecordingFileSystem recorder;
    recorder.Fail("Write log.cbr", 3, 112);
    const Failure failure =
        FailureOf([&] { (void)FinishStoppedRewrite(recorder, "log.cbr", LineFile::kBufferSize); });
    EXPECT_EQ(failure.code, 112);
  }
  EXPECT_EQ(ReadBytes("temp.txt"), whole);
  EXPECT_EQ(FinishStoppedRewrite(Disk(), "log.cbr", LineFile::kBufferSize),
            Leftover::kStoppedWriteBack);
  EXPECT_EQ(ReadBytes("log.cbr"), whole);
}

}  // namespace
