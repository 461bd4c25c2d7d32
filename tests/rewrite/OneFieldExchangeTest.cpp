// A log whose sent exchange is one field (the grid square of VHF contests) is refused whole:
// its seventh field is the received call, which the rewrite must never replace.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "tests/support/Disk.h"
#include "tests/support/RewriteFixtures.h"

using namespace logconv;
using namespace testing_support;

namespace {

class OneFieldExchange : public testing::Test {
 protected:
  void ExpectRefused(const std::string& log, int line, ControlGroupMode mode) {
    ExpectLogRefused(log, mode, "KR", OneFieldMessage(line));
  }
  TempFolder folder_;
};

// The refusal may come after many lines were copied: none of them is left in a work file.
TEST_F(OneFieldExchange, shouldRefuseTheWholeLogAtTheFirstSuchLineAndLeaveNoWorkFile) {
  std::string log = "START-OF-LOG: 3.0\r\n";
  log += LogOfContacts(40);
  log += kVhfLine + "\r\n" + kQso2 + "\r\nEND-OF-LOG:\r\n";
  for (const auto mode : {kSerial, kOther}) {
    ExpectRefused(log, 42, mode);
    EXPECT_FALSE(Exists("temp.txt"));
  }
  ExpectRefused(kVhfLine, 1, kSerial);
  EXPECT_FALSE(Exists("temp.txt"));
  ExpectRefused("A\nB\rQSO: 144 PH 1997-09-13 2014 N8SQL FN12 VE3VRQ FN13 1\n", 3, kSerial);
  EXPECT_FALSE(Exists("temp.txt"));
}

// An empty "temp.txt" that was there before the run is there, still empty, after it.
TEST_F(OneFieldExchange, shouldLeaveAnEmptyTempTxtThatWasThereBefore) {
  WriteBytes("temp.txt", "");
  std::string log;
  log += LogOfContacts(40);
  ExpectRefused(log + kVhfLine + "\r\n", 41, kSerial);
  EXPECT_EQ(ReadBytes("temp.txt"), "");
}

// A line with a report before its seventh field, or of 10 fields or more, or of 7 or fewer, is
// no one-field line, also when it stands between one-field-looking lines of other kinds.
TEST_F(OneFieldExchange, shouldRewriteLogsWithAReportBeforeTheGroup) {
  const std::string log =
      "QSO: 14000 CW 2003-01-01 0000 N0CALL 599 001 N1CALL\r\n"
      "QSO: 14000 CW 2003-01-01 0000 N0CALL JOHN MA N1CALL BOB NH\r\n"
      "QSO: 14000 CW 2003-01-01 0000 N0CALL FN31 W2AJM\r\n";
  WriteBytes("log.cbr", log);
  ChangeControlGroups(Disk(), "log.cbr", kOther, "KR");
  EXPECT_EQ(WithTimeAsT(ReadBytes("log.cbr")),
            kSoapT +
                "QSO: 14000 CW 2003-01-01 0000 N0CALL 599 KR N1CALL\r\n"
                "QSO: 14000 CW 2003-01-01 0000 N0CALL JOHN KR N1CALL BOB NH\r\n"
                "QSO: 14000 CW 2003-01-01 0000 N0CALL FN31 KR\r\n");
}

// The real logs of the samples: the two VHF logs are refused in either mode, Sweepstakes and
// NAQP for serial numbers only (their sixth field is a part of the exchange) and so rewritten
// with a fixed text, the others rewritten with serial numbers. Each rewrite is compared byte
// for byte with the one stored beside its log (NAME.expected, the soapbox time as T).
TEST_F(OneFieldExchange, shouldRefuseTheVhfSampleLogsAndRewriteTheOthersAsStored) {
  const std::map<std::string, int> refused = {{"alechussey-cqww_vhf.log", 20},
                                              {"relrod-long_log.log", 23}};
  const std::set<std::string> refusedForSerials = {"relrod-ARRL-SS-CW.log",
                                                   "alechussey-ncj_naqp.log"};
  int rewritten = 0;
  for (const auto& entry : std::filesystem::directory_iterator(SAMPLE_LOGS_DIR)) {
    const std::string name = entry.path().filename().string();
    if (entry.path().extension() != ".log") continue;
    SCOPED_TRACE(name);
    const std::string log = ReadBytes(entry.path().string());
    if (const auto it = refused.find(name); it != refused.end()) {
      ExpectRefused(log, it->second, kSerial);
      ExpectRefused(log, it->second, kOther);
    } else {
      WriteBytes("log.cbr", log);
      if (refusedForSerials.count(name)) {
        ChangeControlGroups(Disk(), "log.cbr", kOther, "kr");
      } else {
        ChangeControlGroups(Disk(), "log.cbr", kSerial, "");
      }
      std::filesystem::path stored = entry.path();
      stored.replace_extension(".expected");
      EXPECT_EQ(WithTimeAsT(ReadBytes("log.cbr")), ReadBytes(stored.string()));
      ++rewritten;
    }
    EXPECT_FALSE(Exists("temp.txt"));
  }
  EXPECT_EQ(rewritten, 18);
}

}  // namespace
