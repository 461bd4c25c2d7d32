// A run from a line of the log on: the lines before keep their groups, and each series goes on
// from the log's own number before that line, unless a first number is given.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logconv/rewrite/LogRewrite.h"
#include "tests/support/Disk.h"
#include "tests/support/LogAlone.h"
#include "tests/support/RewriteFixtures.h"
#include "tests/support/TempFolder.h"

using namespace logconv;
using namespace testing_support;

namespace {

// A multi-two log whose logger began again at 1 on line 5, on both bands: lines 2 to 9.
const std::string kRestarted =
    "START-OF-LOG: 3.0\r\n"
    "QSO: 14025 CW 2003-01-01 0000 N0CALL 599 1 N1CALL 599 1 0\r\n"
    "QSO: 21025 CW 2003-01-01 0001 N0CALL 599 1 N2CALL 599 1 1\r\n"
    "X-QSO: 14025 CW 2003-01-01 0002 N0CALL 599 2 N3CALL 599 1 0\r\n"
    "QSO: 14025 CW 2003-01-01 0003 N0CALL 599 1 N4CALL 599 1 0\r\n"
    "QSO: 21025 CW 2003-01-01 0004 N0CALL 599 1 N5CALL 599 1 1\r\n"
    "QSO: 14025 CW 2003-01-01 0005 N0CALL 599 2 N6CALL 599 1 0\r\n"
    "END-OF-LOG:\r\n";

TEST(FromLine, shouldChangeOnlyTheLinesFromThereOnAndGoOnFromTheNumberBefore) {
  TempFolder folder;
  const struct {
    const char* name;
    SerialSeries series;
    // When true, the number comes from the log and "first" is not used: those rows give 1 and
    // still expect a start at 2 or 3.
    bool goOn;
    bool xQso;
    std::int64_t first;
    // Five characters after each sent report, closed by a bar. An old group shows as " 1 N1", with
    // the start of the next call; a new one fills all five, as in "    2".
    const char* serials;
    // The number on the first line written, not the smallest: perBandWithXQso expects 3 here
    // although 15m gets a 2 one line later.
    std::int64_t firstSerial;
    std::int64_t lastSerial;
    // One range for each band or transmitter, counting only numbers this run wrote; it stays empty
    // when the whole log is one series.
    std::vector<SeriesRange> written;
  } rows[] = {
      // Line 3's 1 is the last number of the whole log before line 5.
      {"wholeLogGoesOn",
       SerialSeries::kWholeLog,
       true,
       false,
       1,
       " 1 N1| 1 N2| 2 N3|    2|    3|    4|",
       2,
       4,
       {}},
      {"wholeLogFromTheFirstGiven",
       SerialSeries::kWholeLog,
       false,
       false,
       10,
       " 1 N1| 1 N2| 2 N3|   10|   11|   12|",
       10,
       12,
       {}},
      {"xQsoLineBeforeCountsWhenNumbered",
       SerialSeries::kWholeLog,
       true,
       true,
       1,
       " 1 N1| 1 N2| 2 N3|    3|    4|    5|",
       3,
       5,
       {}},
      {"perBandGoesOnInEachBand",
       SerialSeries::kPerBand,
       true,
       false,
       1,
       " 1 N1| 1 N2| 2 N3|    2|    2|    3|",
       2,
       3,
       {{"20m", 2, 3}, {"15m", 2, 2}}},
      {"perBandWithXQso",
       SerialSeries::kPerBand,
       true,
       true,
       1,
       " 1 N1| 1 N2| 2 N3|    3|    2|    4|",
       3,
       4,
       {{"20m", 3, 4}, {"15m", 2, 2}}},
      {"perTransmitterGoesOn",
       SerialSeries::kPerTransmitter,
       true,
       false,
       1,
       " 1 N1| 1 N2| 2 N3|    2|    2|    3|",
       2,
       3,
       {{"0", 2, 3}, {"1", 2, 2}}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The run before has rewritten the file, so each row needs the log afresh.
    WriteBytes("log.cbr", kRestarted);
    RewriteOptions options;
    options.series = row.series;
    options.fromLine = 5;
    options.seriesGoesOn = row.goOn;
    options.numberXQsoLines = row.xQso;
    options.firstSerial = row.first;
    const LogSummary summary = RewriteLog(Disk(), "log.cbr", options);
    const std::string rewritten = ReadBytes("log.cbr");
    EXPECT_EQ(SerialsAfterTheReport(rewritten), row.serials);
    EXPECT_EQ(summary.contactLines, 5);
    EXPECT_EQ(summary.groupsWritten, 3);
    EXPECT_EQ(summary.firstSerial, row.firstSerial);
    EXPECT_EQ(summary.lastSerial, row.lastSerial);
    EXPECT_EQ(summary.seriesWritten, row.written);
    // The lines before keep every byte but for the upper case, and the SOAPBOX line stands
    // before the first contact line, as in every run.
    const std::string before =
        kRestarted.substr(0, kRestarted.find("QSO: 14025 CW 2003-01-01 0003"));
    EXPECT_EQ(WithTimeAsT(rewritten).substr(0, before.size() + kSoapT.size()),
              "START-OF-LOG: 3.0\r\n" + kSoapT + before.substr(19));
  }
}

TEST(FromLine, shouldGiveAFixedTextOnlyFromTheLineOn) {
  TempFolder folder;
  WriteBytes("log.cbr", kRestarted);
  RewriteOptions options;
  options.mode = ControlGroupMode::cgOther;
  options.fixedText = "KR";
  options.fromLine = 6;
  EXPECT_EQ(RewriteLog(Disk(), "log.cbr", options).groupsWritten, 2);
  EXPECT_EQ(SerialsAfterTheReport(ReadBytes("log.cbr")), " 1 N1| 1 N2| 2 N3| 1 N4| KR N| KR N|");
}

TEST(FromLine, shouldRefuseALogThatLeavesNothingToChangeOrNoNumberToGoOnFrom) {
  TempFolder folder;
  std::string noNumber = kRestarted;
  noNumber.replace(noNumber.find("599 1 N2CALL"), 5, "599 A");
  const struct {
    const char* name;
    std::string log;
    std::int64_t from;
    const char* message;
  } rows[] = {
      {"noContactLineAfter", kRestarted, 8,
       "No contact line from line 8 on, so nothing was changed"},
      {"pastTheEnd", kRestarted, 1000, "No contact line from line 1000 on, so nothing was changed"},
      {"noNumberToGoOnFrom", noNumber, 4,
       "Line 3 has \"A\" for its serial number, no number for the series to go on from, so "
       "nothing was changed"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    WriteBytes("log.cbr", row.log);
    RewriteOptions options;
    options.fromLine = row.from;
    options.seriesGoesOn = true;
    const Failure failure = FailureOf([&] { (void)RewriteLog(Disk(), "log.cbr", options); });
    EXPECT_EQ(failure.code, 13);
    EXPECT_EQ(failure.message, row.message);
    EXPECT_TRUE(LogAloneHolding("log.cbr", row.log));
  }
  // Given a first number, the series needs none before.
  WriteBytes("log.cbr", noNumber);
  RewriteOptions first;
  first.fromLine = 4;
  EXPECT_EQ(RewriteLog(Disk(), "log.cbr", first).firstSerial, 1);
}

}  // namespace
