// Files that are no log to rewrite, chosen by mistake or saved in the wrong form, and logs whose
// contact lines carry no sent exchange: each is refused whole, left byte for byte as it was,
// and no work file is left behind.
#include <gtest/gtest.h>

#include "tests/support/Disk.h"
#include "tests/support/RewriteFixtures.h"
#include "tests/support/RowName.h"

using namespace logconv;
using namespace std::string_literals;
using namespace testing_support;

namespace {

using testing_support::PrintTo;

const std::string kNoContactLine =
    "No line of this file begins with \"QSO:\": it is no Cabrillo log with contacts, so nothing "
    "was changed";
const std::string kUtf16 =
    "This file is written in UTF-16 (Unicode): save the log as plain text (ANSI or UTF-8) and "
    "choose it again; nothing was changed";

// The text in UTF-16, little-endian or big-endian, each line ending in CR LF.
std::string Utf16(const std::string& text, bool littleEndian) {
  std::string out;
  for (const char c : text) {
    out += littleEndian ? std::string{c, '\0'} : std::string{'\0', c};
  }
  return out;
}

const std::string kLogText =
    "START-OF-LOG: 3.0\r\nCALLSIGN: M0ORY\r\n" + kQso1 + "\r\nEND-OF-LOG:\r\n";

struct WrongFile {
  const char* name;
  std::string bytes;
  std::string message;
};

class NoContactLine : public testing::TestWithParam<WrongFile> {
 protected:
  TempFolder folder_;
};

TEST_P(NoContactLine, shouldRefuseTheFileInBothModesAndLeaveItAsItWas) {
  const WrongFile& row = GetParam();
  for (const auto mode : {kSerial, kOther}) {
    ExpectLogRefused(row.bytes, mode, "KR", row.message);
    EXPECT_FALSE(Exists("temp.txt"));
  }
  // An empty work file that was there stays, still empty.
  WriteBytes("temp.txt", "");
  ExpectLogRefused(row.bytes, kSerial, "", row.message);
  EXPECT_EQ(ReadBytes("temp.txt"), "");
}

INSTANTIATE_TEST_SUITE_P(
    Files, NoContactLine,
    testing::Values(
        WrongFile{"emptyFile", "", kNoContactLine},
        WrongFile{"letterWithLfEnds", "Dear Bob,\nthanks for the QSO: see you in the test.\n",
                  kNoContactLine},
        WrongFile{"adifExport", "ADIF export\r\n<EOH>\r\n<CALL:5>K1ABC <QSO_DATE:8>20241130 <EOR>",
                  kNoContactLine},
        WrongFile{"lowerCaseContactLines",
                  "START-OF-LOG: 3.0\r\nqso: 14000 CW 2003-01-01 0000 N0CALL 599 001 N1CALL\r\n",
                  kNoContactLine},
        WrongFile{"utf16LittleEndianWithMark", "\xFF\xFE"s + Utf16(kLogText, true), kUtf16},
        WrongFile{"utf16LittleEndianWithoutMark", Utf16(kLogText, true), kUtf16},
        WrongFile{"utf16BigEndianWithMark", "\xFE\xFF"s + Utf16(kLogText, false), kUtf16}),
    RowName());

std::string NoSentExchange(int line, const std::string& call) {
  return "Line " + std::to_string(line) +
         " has no sent exchange after its signal report: its seventh field \"" + call +
         "\" is the call of the station worked, so nothing was changed";
}

class NoSentExchangeLog : public testing::Test {
 protected:
  TempFolder folder_;
};

TEST_F(NoSentExchangeLog, shouldRefuseALogWhoseContactLinesCarryNoSentExchange) {
  struct Row {
    const char* line;
    const char* call;
  };
  const Row rows[] = {
      {"QSO: 14025 CW 2024-11-30 1200 M0ORY 599 K1ABC 599 05", "K1ABC"},
      {"QSO: 14250 PH 2024-11-30 1201 M0ORY 59 K1ABC 59 05", "K1ABC"},
      {"QSO: 14074 DG 2024-11-30 1202 M0ORY -05 K1ABC -12 05", "K1ABC"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.line);
    const std::string log = "START-OF-LOG: 3.0\r\n" + LogOfContacts(10) + row.line + "\r\n";
    for (const auto mode : {kSerial, kOther}) {
      ExpectLogRefused(log, mode, "KR", NoSentExchange(12, row.call));
      EXPECT_FALSE(Exists("temp.txt"));
    }
  }
}

TEST_F(NoSentExchangeLog, shouldRewriteLogsThatCarryAnExchangeBesideACall) {
  struct Row {
    std::string line;
    std::string rewritten;
  };
  const Row rows[] = {
      {"QSO: 14025 CW 2024-11-30 1200 M0ORY 599 05 K1ABC 599 05",
       "QSO: 14025 CW 2024-11-30 1200 M0ORY 599 KR K1ABC 599 05\r\n"},
      {"QSO: 14025 CW 2024-11-30 1200 M0ORY 599 001 K1ABC 599 001",
       "QSO: 14025 CW 2024-11-30 1200 M0ORY 599 KR K1ABC 599 001\r\n"},
      {"QSO: 144 PH 2024-11-30 1200 M0ORY 59 FN31PR K1ABC 59 FN42",
       "QSO: 144 PH 2024-11-30 1200 M0ORY 59 KR K1ABC 59 FN42\r\n"},
  };
  for (const auto& row : rows) {
    WriteBytes("log.cbr", row.line + "\r\n");
    ChangeControlGroups(Disk(), "log.cbr", kOther, "KR");
    EXPECT_EQ(WithTimeAsT(ReadBytes("log.cbr")), kSoapT + row.rewritten);
  }
}

}  // namespace
