// The whole-log rewrite on real files: its output byte for byte, and the order of its steps.
#include "logconv/rewrite/LogRewrite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <sstream>
#include <string>

#include "logconv/base/InOutError.h"
#include "logconv/files/LineFile.h"
#include "tests/support/Disk.h"
#include "tests/support/RecordingFileSystem.h"
#include "tests/support/ReferenceText.h"
#include "tests/support/RewriteFixtures.h"
#include "tests/support/RowName.h"
#include "tests/support/TestClock.h"

using namespace logconv;
using namespace std::string_literals;
using namespace testing_support;

namespace {

using testing_support::PrintTo;

// One row of the table: the log's bytes, the two arguments of the run and the whole file expected
// afterwards.
struct RewriteCase {
  const char* name;
  std::string log;
  ControlGroupMode mode;
  std::string fixedText;
  std::string expected;  // T stands for the time of the run
};

class RewriteTable : public testing::TestWithParam<RewriteCase> {
 protected:
  // The test reaches the same log by its bare name and through this folder's path, so the folder
  // must be the working one while the test runs.
  TempFolder folder_;
};

// The whole file is compared, so a changed line end, blank or letter case fails a row just as a
// wrong number does.
TEST_P(RewriteTable, shouldRewriteTheLogByteForByte) {
  const auto& c = GetParam();
  WriteBytes("log.cbr", c.log);
  ChangeControlGroups(Disk(), folder_ / "log.cbr", c.mode, c.fixedText);
  EXPECT_EQ(WithTimeAsT(ReadBytes("log.cbr")), c.expected);
  EXPECT_FALSE(Exists("temp.txt"));
}

// Rows differ from the worked example in one respect each. Upper-casing touches ASCII letters
// only, so \xE6 and \xF3 stay. In the lower-case row "qso:" is copied out as "QSO:" but gets no
// number, and the SOAPBOX line and serial 1 go to the contact after it. Ctrl-Z drops all that
// follows, the second contact too, and the line it cuts still gets its CR LF. In the last row a
// NUL does not end a field: "0\0" is replaced as one group, and the suffix s keeps the bytes
// behind the NUL in the literal.
INSTANTIATE_TEST_SUITE_P(
    Logs, RewriteTable,
    testing::Values(
        RewriteCase{"workedExample",
                    "START-OF-LOG: 3.0\r\nCallsign: n0call\r\n" + kQso1 + "\r\n" + kQso2 +
                        "\r\nEND-OF-LOG:\r\n",
                    kSerial, "",
                    "START-OF-LOG: 3.0\r\nCALLSIGN: N0CALL\r\n" + kSoapT + kNew1 + kNew2 +
                        "END-OF-LOG:\r\n"},
        RewriteCase{"nationalLettersStay", "Start-of-log: 3.0\r\nname: \xE6\xF3\r\n" + kQso1,
                    kSerial, "", "START-OF-LOG: 3.0\r\nNAME: \xE6\xF3\r\n" + kSoapT + kNew1},
        RewriteCase{"emptyLastLineIsKept", kQso1 + "\r\n\r\n", kSerial, "",
                    kSoapT + kNew1 + "\r\n"},
        RewriteCase{"lastLineGetsItsLineEnd", "A\r\n" + kQso1, kSerial, "",
                    "A\r\n" + kSoapT + kNew1},
        RewriteCase{"loneCrBecomesCrLf", "a\r" + kQso1 + "\r" + kQso2 + "\r", kSerial, "",
                    "A\r\n" + kSoapT + kNew1 + kNew2},
        RewriteCase{"unixLineEndsAreLines", "START-OF-LOG: 3.0\n" + kQso1 + "\n" + kQso2 + "\n",
                    kSerial, "", "START-OF-LOG: 3.0\r\n" + kSoapT + kNew1 + kNew2},
        RewriteCase{"ctrlZEndsTheLog",
                    kQso1 +
                        "\r\nEND\x1A"
                        "garbage\r\n" +
                        kQso2,
                    kSerial, "", kSoapT + kNew1 + "END\r\n"},
        RewriteCase{"lowerCaseKeywordIsNoContactLine",
                    "qso: 14000 CW 2003-01-01 0000 N0CALL 599 001 N1CALL 599 002\r\n" + kQso2,
                    kSerial, "",
                    "QSO: 14000 CW 2003-01-01 0000 N0CALL 599 001 N1CALL 599 002\r\n" + kSoapT +
                        "QSO: 14001 CW 2003-01-01 0001 N0CALL 599    1 N2CALL 599 017\r\n"},
        RewriteCase{"oneSoapboxBeforeTheFirstContactOnly",
                    "Soapbox: old\r\n" + kQso1 + "\r\nx\r\n" + kQso2 + "\r\n", kSerial, "",
                    "SOAPBOX: OLD\r\n" + kSoapT + kNew1 + "X\r\n" + kNew2},
        RewriteCase{"fixedTextIsUpperCased", kQso1 + "\r\n" + kQso2, kOther, "kr",
                    kSoapT + "QSO: 14000 CW 2003-01-01 0000 N0CALL 599 KR N1CALL 599 002\r\n" +
                        "QSO: 14001 CW 2003-01-01 0001 N0CALL 599 KR N2CALL 599 017\r\n"},
        RewriteCase{"emptyFixedTextRemovesTheGroup", kQso1, kOther, "",
                    kSoapT + "QSO: 14000 CW 2003-01-01 0000 N0CALL 599 N1CALL 599 002\r\n"},
        RewriteCase{"serialModeIgnoresTheFixedText", kQso1, kSerial, "KR", kSoapT + kNew1},
        RewriteCase{"nationalBytesAndNulsStay", "QSO: 7000 PH 2003-01-01 0000 SP\xA3 59 0\0 x\xB9"s,
                    kOther, "\xB3",
                    kSoapT + "QSO: 7000 PH 2003-01-01 0000 SP\xA3 59 \xB3 X\xB9\r\n"s}),
    testing_support::RowName());

class LogRewriteTest : public testing::Test {
 protected:
  TempFolder folder_;
};

// The line says when the run was, on the 24-hour clock, and a run started without a clock of
// its own takes the system's.
TEST_F(LogRewriteTest, shouldWriteTheLocalTimeOfTheRunIntoTheSoapboxLine) {
  WriteBytes("log.cbr", kQso1);
  testing_support::TestClock clock;
  RewriteOptions options;
  // The options hold only a pointer, so the clock must outlive the run.
  options.clock = &clock;
  (void)RewriteLog(Disk(), "log.cbr", options);
  // The text up to the time takes 48 bytes, the time 19 and the CR LF 2, which makes 69: the line
  // is checked with its end.
  EXPECT_EQ(ReadBytes("log.cbr").substr(0, 69),
            "SOAPBOX: Sent control group change by Quillbeck 2003-01-01 15:04:05\r\n");

  // Addresses are compared, so SystemClock() has to hand out the same object at each call.
  EXPECT_EQ(RewriteOptions().clock, &SystemClock());
  WriteBytes("log.cbr", kQso1);
  ChangeControlGroups(Disk(), "log.cbr", kSerial, "");
  // 67 bytes leave the CR LF out, since regex_match must match the whole string. The real time
  // cannot be known beforehand, so only its form is checked.
  const std::string firstLine = ReadBytes("log.cbr").substr(0, 67);
  EXPECT_TRUE(std::regex_match(firstLine, std::regex(kSoapboxPattern))) << firstLine;
}

// The first run's SOAPBOX line is an ordinary line to the second: it is upper-cased and stays, and
// a new one goes in behind it. The blanks grow as well. The first run turns "599 001" into "599
// 1"; the second keeps those four blanks and puts a number four places wide where the 1 stood, so
// seven blanks precede it.
TEST_F(LogRewriteTest, shouldStartAgainFromOneOnASecondRun) {
  WriteBytes(
      "log.cbr",
      "QSO:  3512 CW 2003-01-01 0000 N0CALL        599 001    N1CALL        599 002    0\r\n");
  ChangeControlGroups(Disk(), "log.cbr", kSerial, "");
  ChangeControlGroups(Disk(), "log.cbr", kSerial, "");
  EXPECT_EQ(WithTimeAsT(ReadBytes("log.cbr")),
            "SOAPBOX: SENT CONTROL GROUP CHANGE BY QUILLBECK T\r\n" + kSoapT +
                "QSO:  3512 CW 2003-01-01 0000 N0CALL        599       1    N1CALL        599 002  "
                "  0\r\n");
}

// The long line comes before any contact, so it is copied and upper-cased ahead of the SOAPBOX
// line. 10500 contacts carry the serials past 9999, where they outgrow their four places.
TEST_F(LogRewriteTest, shouldRewriteLogsWithLongLinesAndManyContacts) {
  const std::string longLine(100000, 'z');
  std::string log = longLine + "\n";
  std::string expected = std::string(100000, 'Z') + "\r\n" + kSoapT;
  for (int i = 1; i <= 10500; ++i) {
    log += kQso1 + "\n";
    const std::string serial = ReferenceSerial(i);
    // Up to 9999 the reference text brings the blank after the report with it; from 10000 on the
    // digits fill it, and the blank has to be added.
    expected += "QSO: 14000 CW 2003-01-01 0000 N0CALL 599" + (i < 10000 ? "" : " "s) + serial +
                " N1CALL 599 002\r\n";
  }
  WriteBytes("log.cbr", log);
  ChangeControlGroups(Disk(), "log.cbr", kSerial, "");
  EXPECT_EQ(WithTimeAsT(ReadBytes("log.cbr")), expected);
}

// Where a call stands among those the rewrite made; past the end when it made none such.
std::size_t PositionOf(const std::vector<std::string>& calls, const std::string& call) {
  // Finds the first such call. An absent one gives calls.size(), which is greater than any real
  // position, so a "less than" check against it would pass.
  return static_cast<std::size_t>(std::find(calls.begin(), calls.end(), call) - calls.begin());
}

// A power cut at any moment leaves one complete copy: the log is opened for writing (which
// empties it) only once the whole work file is on the disk, and the work file is erased only
// once the whole log is.
TEST_F(LogRewriteTest, shouldFlushEachFileToTheDiskBeforeTheNextStepRelies) {
  WriteBytes("log.cbr", kLog);
  RecordingFileSystem recorder;
  { ChangeControlGroups(recorder, "log.cbr", kSerial, ""); }
  const auto& calls = recorder.calls;
  const auto lastWrite = [&](const std::string& name) {
    // Searches from the back and turns the result into a forward index: with five calls and the
    // last match at index 3, rend() is 4 away, less 1 is 3. With no match, 0 less 1 wraps to the
    // largest value and the checks below fail.
    return static_cast<std::size_t>(calls.rend() -
                                    std::find(calls.rbegin(), calls.rend(), "Write " + name)) -
           1;
  };
  // These two must have happened, or the order checks against them would pass for want of a call.
  // The flushes need no such check: a missing one stands at calls.size() and fails as the left
  // side of its next comparison.
  ASSERT_LT(PositionOf(calls, "Truncate log.cbr"), calls.size());
  ASSERT_LT(PositionOf(calls, "Erase temp.txt"), calls.size());
  EXPECT_LT(lastWrite("temp.txt"), PositionOf(calls, "Flush temp.txt"));
  EXPECT_LT(PositionOf(calls, "Flush temp.txt"), PositionOf(calls, "Truncate log.cbr"));
  EXPECT_LT(lastWrite("log.cbr"), PositionOf(calls, "Flush log.cbr"));
  EXPECT_LT(PositionOf(calls, "Flush log.cbr"), PositionOf(calls, "Erase temp.txt"));
}

TEST_F(LogRewriteTest, shouldReportAFailedFlushAndLeaveTheLogAlone) {
  WriteBytes("log.cbr", kLog);
  RecordingFileSystem recorder;
  // The first flush of the work file fails with 1117. The copy may then not be on the disk, so the
  // log must not be emptied.
  recorder.Fail("Flush temp.txt", 1, 1117);
  const auto failure = RunExpectingFailure(recorder, "log.cbr");
  EXPECT_EQ(failure.code, 1117);
  EXPECT_EQ(failure.message, "I/O error 1117");
  EXPECT_EQ(ReadBytes("log.cbr"), kLog);
  // Equal bytes alone would also fit a log emptied and filled again; the record shows it was never
  // truncated.
  EXPECT_EQ(std::count(recorder.calls.begin(), recorder.calls.end(), "Truncate log.cbr"), 0);
}

}  // namespace
