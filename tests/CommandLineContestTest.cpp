// quillbeck-cli and the contest a log names: serial numbers are refused where the contest's
// own exchange holds none, unless asked for all the same.
#include <gtest/gtest.h>

#include <string>

#include "tests/CliRun.h"
#include "tests/RewriteFixtures.h"
#include "tests/TempFolder.h"
#include "tests/UsageErrors.h"

using namespace testing_support;

namespace {

// The run and its --check are both compared with this one text, so they must refuse in exactly the
// same words.
const std::string kCqWwRefused =
    "cqww.log: CONTEST: CQ-WW-SSB sends the CQ zone, not a serial number, so nothing was "
    "changed; --any-contest numbers it all the same. (code 13)\n";

// Gives each test a fresh copy of the sample log and keeps its bytes in log_, to compare with or
// to start over from. The folder is a member, so it is made before SetUp writes cqww.log.
class CliContest : public testing::Test {
 protected:
  void SetUp() override {
    log_ = ReadBytes(std::string(SAMPLE_LOGS_DIR) + "/alechussey-cqww.log");
    WriteBytes("cqww.log", log_);
  }
  TempFolder folder_;
  std::string log_;
};

TEST_F(CliContest, shouldRefuseSerialNumbersForACqWwLogAndSaySoInCheckToo) {
  const CliRun run = RunCli({"--serial", "cqww.log"});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, kCqWwRefused);
  // The refusal has to come before the log is cut short. The untouched log also lets the check
  // below start from the same bytes.
  EXPECT_EQ(ReadBytes("cqww.log"), log_);
  EXPECT_FALSE(Exists("temp.txt"));

  const CliRun check = RunCli({"--serial", "--check", "cqww.log"});
  EXPECT_EQ(check.code, 1);
  EXPECT_EQ(check.err, kCqWwRefused);

  // The standard input is read as a log like any other.
  const CliRun piped = RunCli({"--serial", "-"}, log_);
  EXPECT_EQ(piped.code, 1);
  EXPECT_EQ(piped.out, "");
  EXPECT_NE(piped.err.find("CONTEST: CQ-WW-SSB sends the CQ zone"), std::string::npos);
}

TEST_F(CliContest, shouldNumberItWithAnyContestAndPutAZoneRightWithAFixedText) {
  const CliRun numbered = RunCli({"--serial", "--any-contest", "cqww.log"});
  EXPECT_EQ(numbered.code, 0) << numbered.err;
  EXPECT_NE(ReadBytes("cqww.log").find("AA1ZZZ          59     1     K9QZO"), std::string::npos);

  // Starts over from the sample: the five blanks the first run left before its 1 would otherwise
  // stand before the 14, where exactly two are expected.
  WriteBytes("cqww.log", log_);
  // A fixed text passes without --any-contest, since the refusal concerns serial numbers only.
  const CliRun zone = RunCli({"--text", "14", "cqww.log"});
  EXPECT_EQ(zone.code, 0) << zone.err;
  EXPECT_NE(ReadBytes("cqww.log").find("AA1ZZZ          59  14     K9QZO"), std::string::npos);
}

// With --finish the refusal is the general one for that option, not the one that asks for
// --serial.
TEST(CliContestOptions, shouldTakeAnyContestOnlyWithSerialNumbers) {
  ExpectUsageErrors({
      {{"--text", "05", "--any-contest", "log.cbr"}, "--any-contest goes with --serial"},
      {{"--finish", "--any-contest", "log.cbr"},
       "--finish takes only logs: it completes what the stopped run began"},
  });
}

}  // namespace

namespace {

// A multi-two log whose rules give each band its own series.
const std::string kMultiTwo =
    "START-OF-LOG: 3.0\r\n"
    "QSO: 14025 CW 2003-01-01 0000 N0CALL 599 7 N1CALL 599 1 0\r\n"
    "QSO: 21025 CW 2003-01-01 0001 N0CALL 599 8 N2CALL 599 1 1\r\n"
    "QSO: 14030 CW 2003-01-01 0002 N0CALL 599 9 N3CALL 599 1 0\r\n"
    "END-OF-LOG:\r\n";

TEST(CliSeries, shouldSayTheSeriesWrittenPerBandAndPerTransmitter) {
  TempFolder folder;
  WriteBytes("m2.log", kMultiTwo);
  const CliRun band = RunCli({"--serial", "--per", "band", "m2.log"});
  EXPECT_EQ(band.code, 0) << band.err;
  // 14025 and 14030 are both on 20m and get 1 and 2; 21025 is alone on 15m, so its series starts
  // again at 1.
  EXPECT_EQ(band.out,
            "m2.log: All sent control groups changed! (3 contact lines, serials 20m 1 to 2, 15m "
            "1)\n");
  // Put back so that the check sees a log not rewritten before: the line break expected right
  // after the series leaves no room for a remark about an earlier run.
  WriteBytes("m2.log", kMultiTwo);
  const CliRun check = RunCli({"--check", "--serial", "--per=transmitter", "m2.log"});
  EXPECT_EQ(check.code, 0) << check.err;
  // The last column holds 0, 1, 0: the first and third contacts share one series, 1 to 2, and the
  // second has its own.
  EXPECT_NE(check.out.find("--serial would write transmitter 0 1 to 2, transmitter 1 1\n"),
            std::string::npos)
      << check.out;
  EXPECT_EQ(ReadBytes("m2.log"), kMultiTwo);
}

TEST(CliSeries, shouldCountXQsoLinesAndNumberThemWithXQso) {
  TempFolder folder;
  const std::string log =
      "QSO: 14025 CW 2003-01-01 0000 N0CALL 599 7 N1CALL 599 1\r\n"
      "X-QSO: 14025 CW 2003-01-01 0001 N0CALL 599 8 N2CALL 599 1\r\n"
      "QSO: 14030 CW 2003-01-01 0002 N0CALL 599 9 N3CALL 599 1\r\n";
  WriteBytes("x.log", log);
  const CliRun check = RunCli({"--check", "--serial", "x.log"});
  // Searching backwards from position 0 can match only at the very start, so the report must begin
  // with these words.
  EXPECT_EQ(check.out.rfind("x.log: 2 contact lines and 1 X-QSO line (left as they are without "
                            "--x-qso); ",
                            0),
            0u)
      << check.out;
  EXPECT_NE(check.out.find("--serial would write 1 to 2"), std::string::npos) << check.out;
  const CliRun run = RunCli({"--serial", "--x-qso", "x.log"});
  EXPECT_EQ(run.out,
            "x.log: All sent control groups changed! (2 contact lines and 1 X-QSO line, serials "
            "1 to 3)\n");
  // The X-QSO line stands second and so takes 2, padded to four places after its one blank; the
  // QSO line after it moves on to 3.
  EXPECT_NE(ReadBytes("x.log").find("X-QSO: 14025 CW 2003-01-01 0001 N0CALL 599    2 N2CALL"),
            std::string::npos);
}

// In the second row --per takes log.cbr as its value, so the message is about the value and not
// about a missing log.
TEST(CliSeries, shouldTakePerOnlyAsBandOrTransmitterWithSerialNumbers) {
  ExpectUsageErrors({
      {{"--serial", "--per", "mode", "log.cbr"}, "--per takes band or transmitter"},
      {{"--serial", "--per", "log.cbr"}, "--per takes band or transmitter"},
      {{"--text", "KR", "--per", "band", "log.cbr"}, "--per goes with --serial"},
  });
}

}  // namespace
