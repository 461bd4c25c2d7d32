// quillbeck-cli and the contest a log names: serial numbers are refused where the contest's
// own exchange holds none, unless asked for all the same.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "logconv/rewrite/LogRewrite.h"
#include "tests/support/CliRun.h"
#include "tests/support/LogAlone.h"
#include "tests/support/RewriteFixtures.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UsageErrors.h"

using namespace testing_support;

namespace {

const std::string kCqWwRefused =
    "cqww.log: CONTEST: CQ-WW-SSB sends the CQ zone, not a serial number, so nothing was "
    "changed; --any-contest numbers it, if it really sent serial numbers. (code 13)\n";
// A check changes nothing, and says what a run would do.
const std::string kCqWwRefusedByACheck =
    "cqww.log: a run would refuse this log: CONTEST: CQ-WW-SSB sends the CQ zone, not a serial "
    "number; --any-contest numbers it, if it really sent serial numbers. (code 13)\n";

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
  EXPECT_TRUE(LogAloneHolding("cqww.log", log_));

  const CliRun check = RunCli({"--serial", "--check", "cqww.log"});
  EXPECT_EQ(check.code, 1);
  EXPECT_EQ(check.err, kCqWwRefusedByACheck);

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

  WriteBytes("cqww.log", log_);
  const CliRun zone = RunCli({"--text", "14", "cqww.log"});
  EXPECT_EQ(zone.code, 0) << zone.err;
  EXPECT_NE(ReadBytes("cqww.log").find("AA1ZZZ          59  14     K9QZO"), std::string::npos);
}

TEST(CliContestOptions, shouldTakeAnyContestOnlyWithSerialNumbers) {
  ExpectUsageErrors({
      {{"--text", "05", "--any-contest", "log.cbr"}, "--any-contest goes with --serial"},
      {{"--finish", "--any-contest", "log.cbr"},
       "--finish takes only logs: it completes what the stopped run began"},
  });
}

}  // namespace

namespace {

// What the log's own contact lines send, whatever its CONTEST: line says: a place or a name on
// every line (a QSO party), or one zone or power on every line, is no series, and serial
// numbers would replace it. Refused alike by a run, a check and "-"; --any-contest, a fixed
// text and the window rewrite it.
TEST(CliNoSeries, shouldRefuseSerialsForALogWhoseContactLinesSendNoSeries) {
  const auto logOf = [](std::initializer_list<const char*> sent) {
    std::string log = "START-OF-LOG: 3.0\r\nCONTEST: MY-CLUB-SPRINT\r\n";
    for (const char* group : sent) {
      log += std::string("QSO: 14280 PH 2002-05-05 1202 W9IOP 59 ") + group + " W1AW 59 HARCT\r\n";
    }
    return log + "END-OF-LOG:\r\n";
  };
  const std::string every =
      "\": a serial number is never the same twice, so this log's exchange "
      "is not one, and nothing was changed";
  const std::string noNumber =
      "\"): this log's exchange is not a serial number, so nothing was changed";
  const std::string anyContest =
      "; --any-contest numbers it, if it really sent serial numbers that its logger wrote wrong. "
      "(code 13)\n";
  struct Row {
    const char* name;
    std::string log;
    std::string refusal;  // empty: numbered
  };
  const Row rows[] = {
      {"qsoPartyState", logOf({"IL", "IL", "IL"}), "Every contact line sends \"IL" + every},
      {"province", logOf({"ON", "ON", "ON", "ON"}), "Every contact line sends \"ON" + every},
      {"oneZone", logOf({"14", "14", "14"}), "Every contact line sends \"14" + every},
      {"names", logOf({"BOB", "ANN"}),
       "No contact line sends a number after its signal report (the first sends \"BOB" + noNumber},
      {"aSeries", logOf({"001", "002", "003"}), ""},
      {"twoAlikeOnly", logOf({"05", "05"}), ""},
      {"aSeriesWithOneWrongGroup", logOf({"001", "MA", "003"}), ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempFolder folder;
    WriteBytes("log.cbr", row.log);
    const CliRun run = RunCli({"--serial", "log.cbr"});
    if (row.refusal.empty()) {
      EXPECT_EQ(run.code, 0) << run.err;
      continue;
    }
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err, "log.cbr: " + row.refusal + anyContest);
    EXPECT_TRUE(LogAloneHolding("log.cbr", row.log));
    const CliRun check = RunCli({"--check", "--serial", "log.cbr"});
    EXPECT_EQ(check.code, 1);
    EXPECT_EQ(check.err, AsACheckTellsIt(run.err));
    const CliRun streams = RunCli({"--serial", "-"}, row.log);
    EXPECT_EQ(streams.code, 1);
    EXPECT_EQ(streams.out, "");
    EXPECT_EQ(streams.err, "-: " + row.refusal + anyContest);
    EXPECT_EQ(RunCli({"--text", "kr", "log.cbr"}).code, 0);
    WriteBytes("log.cbr", row.log);
    EXPECT_EQ(RunCli({"--serial", "--any-contest", "log.cbr"}).code, 0);
    WriteBytes("log.cbr", row.log);
    logconv::ChangeControlGroups(Disk(), "log.cbr", kSerial, "");
    EXPECT_NE(ReadBytes("log.cbr").find("59    1 W1AW"), std::string::npos);
  }
}

}  // namespace
