// A log whose sixth field is a part of the sent exchange (Sweepstakes, NAQP, Field Day, the
// QSO parties) is refused whole for serial numbers: the number would overwrite that part and
// leave the old serial standing. A fixed text still replaces the seventh field there.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "tests/support/Disk.h"
#include "tests/support/RewriteFixtures.h"

using namespace logconv;
using namespace testing_support;

namespace {

std::string SerialRefusal(int line, const std::string& group) {
  return "Line " + std::to_string(line) +
         " has no signal report before its seventh field: a serial number would replace \"" +
         group + "\", a part of this log's sent exchange, so nothing was changed";
}

class ExchangeBeforeGroup : public testing::Test {
 protected:
  void ExpectRefusedForSerials(const std::string& log, const std::string& message) {
    ExpectLogRefused(log, kSerial, "", message);
  }
  TempFolder folder_;
};

const std::string kSweepstakes =
    "QSO: 21042 CW 1997-11-01 2101 N5KO          1 B 74 SCV WA2VRR        1 A 74 VA";

// Serials that look like reports (11 to 15) pass; the first that does not (20) stops the run,
// which by then has copied lines into the work file: none of them is left.
TEST_F(ExchangeBeforeGroup, shouldRefuseAtTheFirstLineWithoutAReportAndLeaveNoWorkFile) {
  std::string log = "START-OF-LOG: 3.0\r\nCONTEST: ARRL-SS-CW\r\n";
  for (const char* serial : {"11", "12", "13", "14", "15"}) {
    log += "QSO: 21042 CW 1997-11-01 2101 N5KO " + std::string(serial) +
           " B 74 SCV WA2VRR 1 A 74 VA\r\n";
  }
  log += "QSO: 21042 CW 1997-11-01 2101 N5KO 20 B 74 SCV WA2VRR 1 A 74 VA\r\nEND-OF-LOG:\r\n";
  log = LogOfContacts(40) + log;
  ExpectRefusedForSerials(log, SerialRefusal(48, "B"));
  EXPECT_FALSE(Exists("temp.txt"));

  WriteBytes("temp.txt", "");
  ExpectRefusedForSerials(log, SerialRefusal(48, "B"));
  EXPECT_EQ(ReadBytes("temp.txt"), "");
}

TEST_F(ExchangeBeforeGroup, shouldShowTheSeventhFieldReadablyAndShort) {
  ExpectRefusedForSerials("QSO: 1 CW 2003-01-01 0000 N0CALL TREY ca\x01z N1CALL BOB NH\r\n",
                          SerialRefusal(1, "ca?z"));
  ExpectRefusedForSerials(
      "QSO: 1 CW 2003-01-01 0000 N0CALL TREY " + std::string(30, 'X') + " N1CALL BOB NH\r\n",
      SerialRefusal(1, std::string(24, 'X') + "..."));
  // Exactly as long as may be shown: whole, with nothing added; one more, and it is cut.
  const std::string longest = "ABCDEFGHIJKLMNOPQRSTUVWX";
  ExpectRefusedForSerials("QSO: 1 CW 2003-01-01 0000 N0CALL TREY " + longest + " N1CALL BOB NH\r\n",
                          SerialRefusal(1, longest));
  ExpectRefusedForSerials(
      "QSO: 1 CW 2003-01-01 0000 N0CALL TREY " + longest + "Y N1CALL BOB NH\r\n",
      SerialRefusal(1, longest + "..."));
}

// The operator fixing a state or a section means the seventh field, and gets it.
TEST_F(ExchangeBeforeGroup, shouldReplaceTheSeventhFieldWithAFixedText) {
  WriteBytes("log.cbr", kSweepstakes + "\r\n");
  ChangeControlGroups(Disk(), "log.cbr", kOther, "A");
  EXPECT_EQ(WithTimeAsT(ReadBytes("log.cbr")),
            kSoapT +
                "QSO: 21042 CW 1997-11-01 2101 N5KO          1 A 74 SCV WA2VRR        1 A "
                "74 VA\r\n");
}

// A digital-mode log sends its report in dB: the group after it is replaced as after an RST.
TEST_F(ExchangeBeforeGroup, shouldNumberTheGroupAfterADecibelReport) {
  WriteBytes("log.cbr",
             "QSO: 7074 DG 2021-06-12 1200 N0CALL -12 FN31 N1CALL -05 FN42\r\n"
             "QSO: 7074 DG 2021-06-12 1201 N0CALL +05 FN31 N2CALL +12 FN42\r\n");
  ChangeControlGroups(Disk(), "log.cbr", kSerial, "");
  EXPECT_EQ(WithTimeAsT(ReadBytes("log.cbr")),
            kSoapT +
                "QSO: 7074 DG 2021-06-12 1200 N0CALL -12    1 N1CALL -05 FN42\r\n"
                "QSO: 7074 DG 2021-06-12 1201 N0CALL +05    2 N2CALL +12 FN42\r\n");
}

// The real Sweepstakes and NAQP logs of the samples: refused for serials, byte for byte as they
// were, and rewritten with a fixed text in the seventh field.
TEST_F(ExchangeBeforeGroup, shouldRefuseTheSweepstakesAndNaqpSamplesForSerialsOnly) {
  struct Sample {
    const char* name;
    int line;
    const char* group;
    const char* rewrittenFirstContact;
  };
  const Sample samples[] = {
      {"relrod-ARRL-SS-CW.log", 20, "B",
       "QSO: 21042 CW 1997-11-01 2101 N5KO          1 Q 74 SCV WA2VRR        1 A 74 VA\r\n"},
      {"alechussey-ncj_naqp.log", 15, "CA",
       "QSO: 28048 CW 2014-01-11 1800 N5KO            TREY       Q  N4PN            PAUL       "
       "GA\r\n"},
  };
  for (const auto& sample : samples) {
    SCOPED_TRACE(sample.name);
    const std::string log = ReadBytes(std::string(SAMPLE_LOGS_DIR) + "/" + sample.name);
    ExpectRefusedForSerials(log, SerialRefusal(sample.line, sample.group));
    EXPECT_FALSE(Exists("temp.txt"));
    ChangeControlGroups(Disk(), "log.cbr", kOther, "q");
    const std::string rewritten = ReadBytes("log.cbr");
    EXPECT_NE(rewritten.find(kSoapT.substr(0, 48)), std::string::npos);
    EXPECT_NE(rewritten.find(sample.rewrittenFirstContact), std::string::npos) << rewritten;
    EXPECT_FALSE(Exists("temp.txt"));
  }
}

}  // namespace
