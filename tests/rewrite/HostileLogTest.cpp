// Logs no contest program would write: each is rewritten without a crash, byte for byte, or
// refused whole when it holds no contact line.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>

#include "logconv/base/InOutError.h"
#include "logconv/rewrite/LogRewrite.h"
#include "tests/support/Disk.h"
#include "tests/support/ExpectFailure.h"
#include "tests/support/RowName.h"
#include "tests/support/TempFolder.h"

using testing_support::Disk;

using namespace logconv;
using namespace std::string_literals;
using testing_support::ReadBytes;
using testing_support::TempFolder;
using testing_support::WriteBytes;

namespace {

using testing_support::PrintTo;

// The same bytes, or the first place where they part, with a little of each around it: a log
// of megabytes would not be read whole in a failure report.
void ExpectSameBytes(const std::string& actual, const std::string& expected) {
  EXPECT_EQ(actual.size(), expected.size());
  const auto parted = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
  if (parted.first == actual.end() && parted.second == expected.end()) return;
  const std::size_t at = static_cast<std::size_t>(parted.first - actual.begin());
  const std::size_t from = at < 16 ? 0 : at - 16;
  EXPECT_EQ(actual.substr(from, 48), expected.substr(from, 48)) << "from byte " << from;
}

class HostileLog : public testing::Test {
 protected:
  TempFolder folder_;
};

struct HostileCase {
  const char* name;
  std::function<std::string()> bytes;
};

class HostileLogWithoutContacts : public HostileLog,
                                  public testing::WithParamInterface<HostileCase> {};

// Without a line that begins with "QSO:" the file is no log to rewrite: however its bytes run,
// it is refused whole and left byte for byte as it was.
TEST_P(HostileLogWithoutContacts, shouldBeRefusedWithoutACrashAndLeftAsItWas) {
  const std::string bytes = GetParam().bytes();
  WriteBytes("log.cbr", bytes);
  testing_support::ExpectFailure(
      [] { ChangeControlGroups(Disk(), "log.cbr", ControlGroupMode::cgSerialNumber, ""); }, 13,
      "No line of this file begins with \"QSO:\": it is no Cabrillo log with contacts, so "
      "nothing was changed");
  ExpectSameBytes(ReadBytes("log.cbr"), bytes);
  EXPECT_FALSE(testing_support::Exists("temp.txt"));
}

std::string RandomMegabyte() {
  std::mt19937 random(20031129);
  std::string bytes(1 << 20, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  bytes[0] = 'x';
  return bytes;
}

std::string NulAndHighBytesEverywhere() {
  std::string bytes;
  for (int i = 0; i < 256; ++i) {
    if (i != '\r' && i != '\n' && i != 0x1A) bytes += static_cast<char>(i);
  }
  return "Name: " + bytes + "\r\n\0\0\0\r\n"s + bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Logs, HostileLogWithoutContacts,
    testing::Values(
        HostileCase{"aMegabyteOfRandomBytes", RandomMegabyte},
        HostileCase{"onlyCtrlZBytes", [] { return std::string(4096, '\x1A'); }},
        HostileCase{"onlyCrBytes", [] { return std::string(1000, '\r'); }},
        // Made only when its row runs: every test process would otherwise build it.
        HostileCase{"hundredMegabytesWithoutALineEnd", [] { return std::string(100 << 20, 'q'); }},
        HostileCase{"contactLineAfterACtrlZ", [] { return "A\r\n\x1A"s + "QSO: 1 2 3\r\n"; }},
        HostileCase{"nulAndHighBytesEverywhere", NulAndHighBytesEverywhere}),
    testing_support::RowName());

TEST_F(HostileLog, tenMegabyteContactLine) {
  const std::string rest(10 << 20, 'x');
  WriteBytes("log.cbr", "QSO: 14000 CW 2003-01-01 0000 N0CALL 599 001 " + rest + "\r\n");
  ChangeControlGroups(Disk(), "log.cbr", ControlGroupMode::cgOther, "\xFF\x00z"s);
  const std::string out = ReadBytes("log.cbr");
  const std::string expected =
      "QSO: 14000 CW 2003-01-01 0000 N0CALL 599 \xFF\x00Z "s + std::string(10 << 20, 'X') + "\r\n";
  ASSERT_GT(out.size(), expected.size());
  ExpectSameBytes(out.substr(out.size() - expected.size()), expected);
  EXPECT_EQ(out.rfind("SOAPBOX: Sent control group change by Quillbeck ", 0), 0u);
}

TEST_F(HostileLog, contactLinesWithNulAndHighBytes) {
  WriteBytes("log.cbr",
             "QSO: 14000 CW 2003-01-01 0000 SP\xA3\x00 599 0\xE6\x00 \xB9\x00\xFF 599 002"s);
  ChangeControlGroups(Disk(), "log.cbr", ControlGroupMode::cgSerialNumber, "");
  const std::string out = ReadBytes("log.cbr");
  EXPECT_EQ(out.substr(out.find("\r\n") + 2),
            "QSO: 14000 CW 2003-01-01 0000 SP\xA3\x00 599    1 \xB9\x00\xFF 599 002\r\n"s);
}

TEST_F(HostileLog, pathWithBlanksQuotesAndNonAsciiBytes) {
#ifdef _WIN32
  // Windows names may not hold double quotes, and are UTF-8 inside the program.
  const std::string folder = "Zawody 2003 'CQ' 'WW' \xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 \xE6\x97\xA5";
  const std::string log = folder + "/log $(rm -rf x) `y` ; \xC3\xA6.cbr";
#else
  // Names are bytes here, UTF-8 or not.
  const std::string folder = "Zawody 2003 \"CQ\" 'WW' \xC5\xBC\xFF";
  const std::string log = folder + "/log $(rm -rf x) `y` ; \xE6.cbr";
#endif
  testing_support::MakeFolder(folder);
  WriteBytes(log, "QSO: 14000 CW 2003-01-01 0000 N0CALL 599 001 N1CALL 599 002\r\n");
  ChangeControlGroups(Disk(), log, ControlGroupMode::cgOther, "KR");
  EXPECT_NE(ReadBytes(log).find("N0CALL 599 KR N1CALL"), std::string::npos);
  EXPECT_FALSE(testing_support::Exists("temp.txt"));
}

}  // namespace
