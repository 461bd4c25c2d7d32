// quillbeck-cli and the contest a log names: serial numbers are refused where the contest's
// own exchange holds none, unless asked for all the same.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/CliRun.h"
#include "tests/support/LogAlone.h"
#include "tests/support/RewriteFixtures.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UsageErrors.h"

using namespace testing_support;

namespace {

const std::string kCqWwRefused =
    "cqww.log: CONTEST: CQ-WW-SSB sends the CQ zone, not a serial number, so nothing was "
    "changed; --any-contest numbers it all the same. (code 13)\n";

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
