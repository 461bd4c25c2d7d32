// The work file is never a place where data is lost: a "temp.txt" that holds data is refused,
// an empty one is taken, and a fixed text that would break the log's lines is refused before
// any file is opened. Every host can bring these about for real.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "logconv/files/LineFile.h"
#include "tests/support/Disk.h"
#include "tests/support/FolderSnapshot.h"
#include "tests/support/LogAlone.h"
#include "tests/support/RecordingFileSystem.h"
#include "tests/support/RewriteFixtures.h"

using namespace logconv;
using namespace std::string_literals;
using namespace testing_support;

namespace {

const std::string kTextBreaksLines = "The fixed text must not contain a line end or Ctrl-Z";

class WorkFile : public RewriteFailure {};

TEST_F(WorkFile, shouldRefuseATempTxtThatHoldsDataAndLeaveEverythingAsItWas) {
  for (const std::string& kept : {"somebody's notes"s, "\r\n"s, std::string(1, '\0')}) {
    WriteBytes("temp.txt", kept);
    const FolderSnapshot before(".");
    const auto failure = RunExpectingFailure(Disk(), "log.cbr");
    EXPECT_EQ(failure.code, 80);
    EXPECT_EQ(failure.message, kTempTxtExists);
    EXPECT_EQ(FolderSnapshot("."), before);
  }
}

TEST_F(WorkFile, shouldTakeAnEmptyTempTxtAndEraseItAfterwards) {
  WriteBytes("temp.txt", "");
  ChangeControlGroups(Disk(), "log.cbr", kSerial, "");
  EXPECT_EQ(WithTimeAsT(ReadBytes("log.cbr")), kRewritten);
  EXPECT_FALSE(Exists("temp.txt"));
}

// A run whose log is missing takes its work file with it, also an empty one it found there.
// A missing log needs no work file: none is made, and an empty one that was there stays.
TEST_F(WorkFile, shouldLeaveNoWorkFileAfterARunWithAMissingLog) {
  EXPECT_EQ(RunExpectingFailure(Disk(), "missing.cbr").code, 104);
  EXPECT_FALSE(Exists("temp.txt"));
  WriteBytes("temp.txt", "");
  EXPECT_EQ(RunExpectingFailure(Disk(), "missing.cbr").code, 104);
  EXPECT_EQ(ReadBytes("temp.txt"), "");
  ExpectTheNextRunToWork();
}

// After a failure while the log is refilled, "temp.txt" is the only whole copy. Pressing Change
// again must keep it; moving it back over the log recovers, and a run then works.
TEST_F(WorkFile, shouldKeepTheOnlyWholeCopyLeftByAFailureInTheSecondPass) {
  EXPECT_EQ(FailWhileRefillingTheLog().code, 112);
  const std::string wholeCopy = ReadBytes("temp.txt");
  ASSERT_EQ(ReadBytes("log.cbr"), wholeCopy.substr(0, 128));

  const FolderSnapshot before(".");
  const auto again = RunExpectingFailure(Disk(), "log.cbr");
  EXPECT_EQ(again.code, 80);
  EXPECT_EQ(again.message, StoppedWriteBackMessage("log.cbr"));
  EXPECT_EQ(FolderSnapshot("."), before);

  std::filesystem::rename("temp.txt", "log.cbr");
  ChangeControlGroups(Disk(), "log.cbr", kSerial, "");
  const std::string recovered = ReadBytes("log.cbr");
  EXPECT_EQ(std::count(recovered.begin(), recovered.end(), '\n'), 12);
  EXPECT_FALSE(Exists("temp.txt"));
}

// The log given as "temp.txt" itself is held open for reading: that says 32, whatever it holds.
TEST_F(WorkFile, shouldSayTheLogIsHeldBeforeLookingAtWhatItHolds) {
  WriteBytes("temp.txt", kLog);
  EXPECT_EQ(RunExpectingFailure(Disk(), "temp.txt").code, 32);
  EXPECT_EQ(ReadBytes("temp.txt"), kLog);
}

TEST_F(WorkFile, shouldRefuseAFixedTextThatWouldBreakTheLinesBeforeOpeningAnything) {
  for (const std::string& text : {"A\x1A"s
                                  "B",
                                  "A\rB"s, "A\nB"s, "\r\n"s, "KR\x1A"s}) {
    RecordingFileSystem recorder;
    try {
      ChangeControlGroups(recorder, "log.cbr", kOther, text);
      ADD_FAILURE() << "taken: " << testing::PrintToString(text);
    } catch (const EInOutError& error) {
      EXPECT_EQ(error.ErrorCode(), 87);
      EXPECT_EQ(error.Message(), kTextBreaksLines);
    }
    EXPECT_TRUE(recorder.calls.empty()) << testing::PrintToString(text);
    EXPECT_TRUE(LogAloneHolding("log.cbr", kLog));
  }
}

TEST_F(WorkFile, shouldTakeEveryOtherByteInTheFixedTextAndIgnoreTheTextForSerials) {
  ChangeControlGroups(Disk(), "log.cbr", kOther, "K\tR\x80\xFF");
  EXPECT_NE(ReadBytes("log.cbr").find("N0CALL 599 K\tR\x80\xFF N1CALL"), std::string::npos);
  WriteBytes("log.cbr", kLog);
  ChangeControlGroups(Disk(), "log.cbr", kSerial, "A\x1A\r\nB");
  EXPECT_EQ(WithTimeAsT(ReadBytes("log.cbr")), kRewritten);
}

TEST_F(WorkFile, shouldCutWhatWasWrittenWhenAbandoned) {
  LineFile file(Disk());
  file.Bind("temp.txt");
  file.OpenWriteFresh();
  EXPECT_TRUE(file.CreatedByOpen());
  for (int i = 0; i < 20; ++i) file.WriteLine(kQso1);  // more than one block handed over
  file.Abandon();
  EXPECT_EQ(ReadBytes("temp.txt"), "");
  file.OpenWriteFresh();
  EXPECT_FALSE(file.CreatedByOpen());
  file.Close();
}

}  // namespace
