// The contests whose exchange holds no serial number, as their CONTEST: lines name them.
#include "logconv/cabrillo/ContestExchange.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "logconv/rewrite/LogRewrite.h"
#include "tests/support/Disk.h"
#include "tests/support/LogAlone.h"
#include "tests/support/RewriteFixtures.h"
#include "tests/support/TempFolder.h"

using namespace logconv;
using namespace testing_support;

namespace {

// A name has to match as a whole, though in either case: "CQ-WW-CW" is known, while the shorter
// "CQ-WW" and the longer "CQ-WW-CW-EXTRA" are not. The empty text means that nothing is known
// against serial numbers, which also covers a log that names no contest.
TEST(ContestExchange, shouldKnowTheContestsThatSendNoSerialNumberByTheirCabrilloNames) {
  const struct {
    const char* contest;
    const char* exchange;
  } rows[] = {
      {"CQ-WW-CW", "the CQ zone"},
      {"CQ-WW-SSB", "the CQ zone"},
      {"cq-ww-rtty", "the CQ zone"},
      {"IARU-HF", "the ITU zone or a society's abbreviation"},
      {"ARRL-DX-CW", "a state, a province or the power"},
      {"Arrl-Dx-Ssb", "a state, a province or the power"},
      {"CQ-160-CW", "a state, a province or the CQ zone"},
      {"CQ-160-SSB", "a state, a province or the CQ zone"},
      {"ARRL-160", "an ARRL or RAC section"},
      {"JIDX-CW", "a prefecture number or the CQ zone"},
      {"JIDX-SSB", "a prefecture number or the CQ zone"},
      // Serial numbers, for some entrants or for all: nothing to say.
      {"CQ-WPX-CW", ""},
      {"ARRL-SS-CW", ""},
      {"ARRL-10", ""},
      {"RDXC", ""},
      {"CQ-WW", ""},
      {"CQ-WW-CW-EXTRA", ""},
      {"", ""},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(ExchangeInPlaceOfSerial(row.contest), row.exchange) << row.contest;
  }
}

// An empty text and no value differ here: "CONTEST:" is the header line with nothing in it, while
// any other line gives nullopt. The keyword counts in either case and must stand at the start with
// its colon; the value loses its outer blanks but keeps its case.
TEST(ContestExchange, shouldReadTheContestFromItsHeaderLineOnly) {
  const struct {
    const char* line;
    std::optional<std::string> contest;
  } rows[] = {
      {"CONTEST: CQ-WW-CW", "CQ-WW-CW"},
      {"CONTEST:CQ-WPX-CW", "CQ-WPX-CW"},
      {"contest: \tiaru-hf  ", "iaru-hf"},
      {"CONTEST:", ""},
      {"CONTESTANT: CQ-WW-CW", std::nullopt},
      {"CATEGORY: SINGLE-OP", std::nullopt},
      {"QSO: 14000 CW 2003-01-01 0000 N0CALL 599 05 N1CALL 599 04", std::nullopt},
      {"X-CONTEST: CQ-WW-CW", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& row : rows) {
    const auto found = ContestOfHeaderLine(row.line);
    EXPECT_EQ(found ? std::optional<std::string>(std::string(*found)) : std::nullopt, row.contest)
        << row.line;
  }
}

// A real CQ WW log: with the refusal asked for, serial numbers leave it byte for byte as it
// was; a fixed text (a zone put right) and the window's own run (no refusal asked) go on.
TEST(ContestExchange, shouldRefuseSerialNumbersForAContestThatSendsNoneWhenAsked) {
  TempFolder folder;
  const std::string log = ReadBytes(std::string(SAMPLE_LOGS_DIR) + "/alechussey-cqww.log");
  WriteBytes("cqww.log", log);
  RewriteOptions options;
  options.refuseContestsWithoutSerials = true;
  const Failure refused = FailureOf([&] { (void)RewriteLog(Disk(), "cqww.log", options); });
  EXPECT_EQ(refused.code, 13);
  EXPECT_EQ(refused.message,
            "CONTEST: CQ-WW-SSB sends the CQ zone, not a serial number, so nothing was changed");
  EXPECT_TRUE(LogAloneHolding("cqww.log", log));
  // A check has to predict what the rewrite would do, so it refuses with the same code and
  // message.
  const Failure checked = FailureOf([&] { (void)CheckLog(Disk(), "cqww.log", options); });
  EXPECT_EQ(checked.code, 13);
  EXPECT_EQ(checked.message, refused.message);

  // The refusal stays switched on here. It concerns serial numbers alone, so a fixed text goes
  // through and reaches the log's five contact lines.
  options.mode = ControlGroupMode::cgOther;
  options.fixedText = "05";
  EXPECT_EQ(RewriteLog(Disk(), "cqww.log", options).contactLines, 5);
  // The run with the fixed text has changed the file, so the original bytes go back first;
  // otherwise the comparison below would prove nothing.
  WriteBytes("cqww.log", log);
  // This call takes no options and so has no way to ask for the refusal; the serial numbers must
  // reach the file.
  ChangeControlGroups(Disk(), "cqww.log", ControlGroupMode::cgSerialNumber, "");
  EXPECT_NE(ReadBytes("cqww.log"), log);
}

}  // namespace
