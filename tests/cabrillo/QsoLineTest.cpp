// Contact lines: recognising them, the serial number field, and replacing the sent group.
#include "logconv/cabrillo/QsoLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include "tests/support/ReferenceText.h"
#include "tests/support/RowName.h"

using namespace logconv;
using namespace std::string_literals;

namespace {

using testing_support::PrintTo;

const Text kLineA = "QSO: 14000 CW 2003-01-01 0000 N0CALL 599 001 N1CALL 599 002";
const Text kLineB =
    "QSO:  3512 CW 2003-01-01 0000 N0CALL        599 001    N1CALL        599 002    0";
// The serial number 1 in its five columns. Its leading blanks also separate it from the report, so
// no further blank is put before it.
const Text kSerial1 = "    1";

struct ReplaceCase {
  const char* name;
  Text line;
  Text group;
  Text expected;
};

class ReplaceSentControlGroupTable : public testing::TestWithParam<ReplaceCase> {};

// The one byte before the seventh field goes together with the field. A new group that starts with
// a blank is put in as it is, any other non-empty group gets one blank in front, and an empty
// group puts in nothing. So "    1" brings its own separator, while "KR" becomes " KR".
TEST_P(ReplaceSentControlGroupTable, shouldReplaceTheSeventhFieldAndTheSeparatorBeforeIt) {
  EXPECT_EQ(ReplaceSentControlGroup(GetParam().line, GetParam().group), GetParam().expected);
}

// The worked examples: each new group on the line with single blanks (A) and on the line in
// the template's fixed columns (B). Only the blank before the old group and the group change.
struct BothLayoutsCase {
  const char* name;
  Text group;
  Text inLineA;
  Text inLineB;
};

class ReplaceInBothLayouts : public testing::TestWithParam<BothLayoutsCase> {};

// The blanks that pad the fixed columns after the group are not adjusted: in layout B a longer
// group pushes the rest of the line to the right, and an empty one pulls it to the left.
TEST_P(ReplaceInBothLayouts, shouldReplaceTheGroupTheSameWayInEitherLayout) {
  EXPECT_EQ(ReplaceSentControlGroup(kLineA, GetParam().group), GetParam().inLineA);
  EXPECT_EQ(ReplaceSentControlGroup(kLineB, GetParam().group), GetParam().inLineB);
}

// Each head ends right after the report and each tail starts with the blanks after the old group.
// An expected line is therefore head, separator with group, and tail, and the removal of the group
// is plain head plus tail.
const Text kHeadA = "QSO: 14000 CW 2003-01-01 0000 N0CALL 599";
const Text kTailA = " N1CALL 599 002";
const Text kHeadB = "QSO:  3512 CW 2003-01-01 0000 N0CALL        599";
const Text kTailB = "    N1CALL        599 002    0";

// From 10000 on a serial number fills its five columns and has no leading blank left, so it is
// treated like a fixed text and gets one. Without that the report and the number would run
// together as "59910000".
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, ReplaceInBothLayouts,
    testing::Values(
        BothLayoutsCase{"serial1", "    1", kHeadA + "    1" + kTailA, kHeadB + "    1" + kTailB},
        BothLayoutsCase{"serial12", "   12", kHeadA + "   12" + kTailA, kHeadB + "   12" + kTailB},
        BothLayoutsCase{"serial9999", " 9999", kHeadA + " 9999" + kTailA,
                        kHeadB + " 9999" + kTailB},
        BothLayoutsCase{"serial10000KeepsTheReportApart", "10000", kHeadA + " 10000" + kTailA,
                        kHeadB + " 10000" + kTailB},
        BothLayoutsCase{"serial123456IsWrittenWhole", "123456", kHeadA + " 123456" + kTailA,
                        kHeadB + " 123456" + kTailB},
        BothLayoutsCase{"fixedTextGetsABlank", "KR", kHeadA + " KR" + kTailA,
                        kHeadB + " KR" + kTailB},
        BothLayoutsCase{"fixedTextWithItsOwnBlank", " KR", kHeadA + " KR" + kTailA,
                        kHeadB + " KR" + kTailB},
        BothLayoutsCase{"emptyTextRemovesGroupAndBlank", "", kHeadA + kTailA, kHeadB + kTailB}),
    testing_support::RowName());

// A second run is not neutral: of the four blanks before the old "1" one is removed and the new
// group brings four, so seven stand there afterwards. Where there is no seventh field nothing is
// removed, and the group goes right behind the last field, before trailing blanks. Blanks and tabs
// alone separate fields, so a NUL or another control byte is replaced or kept with the field it
// stands in. The literals with a NUL need the s suffix, or they would end there.
INSTANTIATE_TEST_SUITE_P(
    OtherLayouts, ReplaceSentControlGroupTable,
    testing::Values(
        ReplaceCase{"secondRunReplacesOnlyTheLastBlankOfTheOldGroup",
                    "QSO:  3512 CW 2003-01-01 0000 N0CALL        599    1    N1CALL        599 "
                    "002    0",
                    kSerial1,
                    "QSO:  3512 CW 2003-01-01 0000 N0CALL        599       1    N1CALL        "
                    "599 002    0"},
        ReplaceCase{"groupIsTheLastField", "QSO: 14000 CW 2003-01-01 0000 N0CALL 599 001", kSerial1,
                    "QSO: 14000 CW 2003-01-01 0000 N0CALL 599    1"},
        ReplaceCase{"trailingBlanksStay", "QSO: 14000 CW 2003-01-01 0000 N0CALL 599 001   ",
                    kSerial1, "QSO: 14000 CW 2003-01-01 0000 N0CALL 599    1   "},
        ReplaceCase{"sixFieldsGetTheGroupAfterTheLast", "QSO: 14000 CW 2003-01-01 0000 N0CALL 599",
                    kSerial1, "QSO: 14000 CW 2003-01-01 0000 N0CALL 599    1"},
        ReplaceCase{"sixFieldsWithTrailingBlanks", "QSO: 14000 CW 2003-01-01 0000 N0CALL 599  ",
                    "KR", "QSO: 14000 CW 2003-01-01 0000 N0CALL 599 KR  "},
        ReplaceCase{"keywordAlone", "QSO:", kSerial1, "QSO:    1"},
        ReplaceCase{"keywordAloneWithFixedText", "QSO:", "KR", "QSO: KR"},
        ReplaceCase{"keywordAloneWithEmptyText", "QSO:", "", "QSO:"},
        ReplaceCase{"emptyTextTakesTheGroupAndItsBlankAndNothingAfter",
                    "QSO: 14000 CW 2003-01-01 0000 N0CALL 599 001\tN1CALL", "",
                    "QSO: 14000 CW 2003-01-01 0000 N0CALL 599\tN1CALL"},
        ReplaceCase{"shorterGroupPullsTheRestOfTheLineIn",
                    "QSO: 14000 CW 2003-01-01 0000 N0CALL 599 001234 N1CALL 599", "7",
                    "QSO: 14000 CW 2003-01-01 0000 N0CALL 599 7 N1CALL 599"},
        ReplaceCase{"threeDigitFrequency",
                    "QSO: 160 CW 2003-01-01 0000 N0CALL 599 001 N1CALL 599 002", kSerial1,
                    "QSO: 160 CW 2003-01-01 0000 N0CALL 599    1 N1CALL 599 002"},
        ReplaceCase{"twoDigitVhfBand", "QSO: 50 PH 2003-01-01 0000 N0CALL 59 001 N1CALL 59 002",
                    kSerial1, "QSO: 50 PH 2003-01-01 0000 N0CALL 59    1 N1CALL 59 002"},
        ReplaceCase{"noBlankAfterKeyword", "QSO:144 FM 2003-01-01 0000 N0CALL 59 001 N1CALL 59 002",
                    kSerial1, "QSO:144 FM 2003-01-01 0000 N0CALL 59    1 N1CALL 59 002"},
        ReplaceCase{"tabBeforeTheGroupIsReplacedLikeABlank",
                    "QSO: 14000 CW 2003-01-01 0000 N0CALL 599\t001\tN1CALL 599 002", kSerial1,
                    "QSO: 14000 CW 2003-01-01 0000 N0CALL 599    1\tN1CALL 599 002"},
        ReplaceCase{"tabsAndRunsBetweenFields",
                    "QSO:\t14000\t\tCW  2003-01-01 0000 N0CALL 599 \t001 N1CALL", "KR",
                    "QSO:\t14000\t\tCW  2003-01-01 0000 N0CALL 599  KR N1CALL"},
        ReplaceCase{"otherControlBytesBelongToTheirField",
                    "QSO: 14000 CW 2003-01-01 0000 N0CALL 599 0\x00"
                    "1 N1CALL"s,
                    kSerial1, "QSO: 14000 CW 2003-01-01 0000 N0CALL 599    1 N1CALL"},
        ReplaceCase{"controlBytesAtTheEndOfFields",
                    "QSO: 14000 CW 2003-01-01 0000 N0CALL\x01 599 001\x1F N1CALL"s, kSerial1,
                    "QSO: 14000 CW 2003-01-01 0000 N0CALL\x01 599    1 N1CALL"s},
        ReplaceCase{"nulAtTheEndOfTheGroupIsNoLineEnd", "QSO: 1 2 3 4 5 6 7\0"s, kSerial1,
                    "QSO: 1 2 3 4 5 6    1"},
        ReplaceCase{"nulAtTheEndOfTheSixthField", "QSO: 1 2 3 4 5 6\0"s, kSerial1,
                    "QSO: 1 2 3 4 5 6\0    1"s},
        ReplaceCase{"shortLineThatIsNoContactLine", "QS", "KR", "QS KR"}),
    testing_support::RowName());

// The helper that serves as the yardstick for SerialNumberText is itself checked here against
// texts written out by hand. The values sit at the edges of the width, 9999 to 10000 and 99999 to
// 100000, and one lies past the signed 32-bit range.
TEST(ReferenceSerial, shouldRightAlignInFiveCharactersAndKeepLongerNumbersWhole) {
  const std::pair<std::int64_t, const char*> cases[] = {
      {1, "    1"},     {12, "   12"},      {9999, " 9999"},    {10000, "10000"},
      {99999, "99999"}, {100000, "100000"}, {123456, "123456"}, {2147483648LL, "2147483648"}};
  for (const auto& [serial, expected] : cases) {
    EXPECT_EQ(testing_support::ReferenceSerial(serial), expected) << serial;
  }
}

// Every number up to past a million, carried from one to the next, against the plain way of
// writing it.
TEST(SerialNumberText, shouldCountInFiveColumnsAndThenWhole) {
  // A new object stands before the first number, so the first call of Next gives 1. The object
  // goes through the whole loop, because each text is made from the one before.
  SerialNumberText serial;
  // The upper limit takes the count through the carries at 9, 99, 999 and so on up to 999999,
  // where the text grows by a digit, and through the step at 10000, where the last leading blank
  // is used up.
  for (std::int64_t n = 1; n <= 1'100'000; ++n) {
    const Text& next = serial.Next();
    if (next != testing_support::ReferenceSerial(n)) {
      ADD_FAILURE() << next << " for " << n;
      // One wrong text would spoil those that follow from it, so the first failure ends the loop
      // instead of reporting up to a million more.
      break;
    }
  }
}

// An independent split of the fields after "QSO:": runs of blanks and tabs separate them.
std::vector<std::pair<std::size_t, std::size_t>> SplitFields(const Text& line) {
  std::vector<std::pair<std::size_t, std::size_t>> fields;
  // A line shorter than the keyword has nothing after it, so the start is held at the line's end.
  std::size_t at = std::min<std::size_t>(4, line.size());
  for (;;) {
    const auto begin = line.find_first_not_of(" \t", at);
    if (begin == Text::npos) break;
    // A field that runs to the end of the line has no separator behind it; find_first_of then
    // gives npos, which min turns into the line's size. The pairs are half-open, with the end one
    // past the field's last byte.
    const auto end = std::min(line.find_first_of(" \t", begin), line.size());
    fields.emplace_back(begin, end);
    at = end;
  }
  return fields;
}

// Fields of every length, separated by runs of every length, so that field ends and starts
// fall on and beside every boundary of the walk's steps; the walk counts as far as it says,
// and tells what the sixth field is.
TEST(FindContactFields, shouldFindTheFieldsAsASplitAtBlanksAndTabsDoes) {
  // The seed is fixed so that a line that fails turns up again on the next run.
  std::mt19937 random(2003);
  const char separators[] = {' ', '\t'};
  // Besides letters and digits a field may hold NUL, 0x01 and 0xFF, which must not be taken for
  // separators or for the end of the line. With '5', '9' and 'n' in the set, signal reports also
  // arise by chance.
  const char inField[] = {'A', '5', '9', 'n', '\0', '\x01', '\xFF', '-'};
  for (int trial = 0; trial < 20000; ++trial) {
    // One line in three lacks the colon. The first four bytes are skipped whatever they are, so
    // such a line loses its next byte to the keyword.
    Text line = trial % 3 ? "QSO:" : "QSO";
    const int fields = static_cast<int>(random() % 14);
    for (int f = 0; f < fields; ++f) {
      // The run may have length 0, which joins this field to the one before. The number drawn
      // above is therefore no field count, and what is expected comes from SplitFields. One trial
      // in five draws runs of up to 69 bytes, the others of up to 2.
      line.append(random() % (trial % 5 ? 3 : 70), separators[random() % 2]);
      // If the run just drawn was empty, this takes the last byte of the keyword instead, which
      // gives lines with fewer than four bytes before the first field.
      if (f == 0 && trial % 7 == 0) line.pop_back();  // a field right after the keyword
      // A sixth field that is a signal report about half the time, a dB report now and then.
      if (f == 5 && random() % 2) {
        line += random() % 4 ? "599" : "-12";
        continue;
      }
      // Fields have 1 to 8 bytes, and in one trial out of four up to 90, enough to span several
      // steps of a walk that takes many bytes at once.
      const std::size_t length = 1 + random() % (trial % 4 ? 8 : 90);
      for (std::size_t i = 0; i < length; ++i) line += inField[random() % 8];
    }
    line.append(random() % 3, separators[random() % 2]);

    const auto expected = SplitFields(line);
    const ContactFields found = FindContactFields(line);
    // A signal report has two or three characters: first 1 to 5, then 1 to 9 or N in either case.
    // "59", "5nn" and "15" are reports, while "50", "6NN" and "5999" are not. The size is tested
    // first, so the first character is there when it is read.
    const auto isReport = [&](std::pair<std::size_t, std::size_t> field) {
      const Text text = line.substr(field.first, field.second - field.first);
      if (text.size() < 2 || text.size() > 3 || text[0] < '1' || text[0] > '5') return false;
      return text.find_first_not_of("123456789Nn", 1) == Text::npos;
    };
    // With a report in the sixth field and at least eight fields, the walk may stop after the
    // eighth. It then gives kMaxCounted as the count, whatever the line really holds, so in that
    // case the count is no number of fields.
    const bool reportInSixth = expected.size() >= 8 && isReport(expected[5]);
    // Positions are compared up to this field and no further, since nothing is promised about the
    // entries behind it.
    const std::size_t walked =
        std::min<std::size_t>(expected.size(), reportInSixth ? 8 : ContactFields::kMaxCounted);
    const int count =
        reportInSixth
            ? ContactFields::kMaxCounted
            : static_cast<int>(std::min<std::size_t>(expected.size(), ContactFields::kMaxCounted));
    // The line may hold control bytes, so it is printed through PrintToString, which escapes them.
    // An ASSERT ends the test at the first line that differs.
    ASSERT_EQ(found.count, count) << testing::PrintToString(line);
    ASSERT_EQ(found.afterKeyword, std::min<std::size_t>(4, line.size()));
    for (std::size_t f = 0; f < walked; ++f) {
      ASSERT_EQ(found.begin[f], expected[f].first) << f << " " << testing::PrintToString(line);
      ASSERT_EQ(found.end[f], expected[f].second) << f << " " << testing::PrintToString(line);
    }
    // A dB report is a sign with one or two digits, such as "-7" or "+12". "-123" and a lone "-"
    // fail by their length, "12-" by its first character and "-A" by its second.
    const auto isDecibels = [&](std::pair<std::size_t, std::size_t> field) {
      const Text text = line.substr(field.first, field.second - field.first);
      if (text.size() < 2 || text.size() > 3 || (text[0] != '-' && text[0] != '+')) return false;
      return text.find_first_not_of("0123456789", 1) == Text::npos;
    };
    // The kind of the sixth field is told for lines of six or seven fields too, where the walk has
    // no early end. The two kinds exclude each other, as one starts with a digit and the other
    // with a sign.
    const ContactFields::Report sixth = expected.size() < 6       ? ContactFields::Report::kNone
                                        : isReport(expected[5])   ? ContactFields::Report::kSignal
                                        : isDecibels(expected[5]) ? ContactFields::Report::kDecibel
                                                                  : ContactFields::Report::kNone;
    ASSERT_EQ(found.sixth, sixth) << testing::PrintToString(line);
  }
}

// Nothing has to follow the colon, not even a blank, but a blank before the keyword or a small
// letter in it makes the line something else.
TEST(IsQsoLine, shouldAcceptExactlyTheUpperCaseKeywordAtTheStart) {
  EXPECT_TRUE(IsQsoLine("QSO:"));
  EXPECT_TRUE(IsQsoLine("QSO:X"));
  EXPECT_TRUE(IsQsoLine(kLineA));
  EXPECT_FALSE(IsQsoLine("qso: 14000"));
  EXPECT_FALSE(IsQsoLine("Qso: 14000"));
  EXPECT_FALSE(IsQsoLine(" QSO: 14000"));
  EXPECT_FALSE(IsQsoLine("QSO"));
  EXPECT_FALSE(IsQsoLine(""));
}

// Which contact lines would be damaged by the rewrite. A one-field exchange: 8 or 9 fields
// with no signal report in the sixth, so that the seventh is the received call. An exchange
// before the group: 7 fields or more whose sixth is neither a signal report nor a dB report,
// so that it already is a part of the sent exchange.
TEST(LineShape, shouldTellAGridAloneAndAnExchangeBeforeTheGroupFromAReportAndAGroup) {
  // The two answers are independent. A grid alone in eight fields is both, a dB value alone is
  // only the first, and a Sweepstakes line with its ten fields or more is only the second.
  struct Row {
    Text line;
    bool oneField;
    bool exchangeBeforeGroup;
  };
  const Row rows[] = {
      {"QSO:  50  CW  2001-07-17 1817 AA1ZZZ  FN31    W2AJM  fn21", true, true},
      {"QSO:   144 PH 1997-09-13 2014 N8SQL              FN12fr VE3VRQ            FN13", true,
       true},
      {"QSO: 144 PH 1997-09-13 2014 N8SQL FN12 VE3VRQ FN13 1", true, true},  // transmitter
      {"QSO:\t50\tCW\t2001-07-17\t1817\tAA1ZZZ\tFN31\tW2AJM\tfn21", true, true},
      {"QSO: 50 CW 2001-07-17 1817 AA1ZZZ 50 W2AJM 50", true, true},    // 0 is in no report
      {"QSO: 50 CW 2001-07-17 1817 AA1ZZZ 6NN W2AJM 6NN", true, true},  // nor is a 6 first
      {"QSO: 50 CW 2001-07-17 1817 AA1ZZZ 5999 W2AJM 5999", true, true},
      // A dB value is no exchange group to the one-field rule, but is a report to the other.
      {"QSO: 50 FT8 2021-07-17 1817 AA1ZZZ -12 W2AJM -07", true, false},
      {"QSO: 14000 CW 2003-01-01 0000 N0CALL 59 N1CALL 59", false, false},
      {"QSO: 14000 CW 2003-01-01 0000 N0CALL 599 N1CALL 599", false, false},
      {"QSO: 14000 CW 2003-01-01 0000 N0CALL 5nn N1CALL 5nn", false, false},
      {"QSO: 14000 CW 2003-01-01 0000 N0CALL 5NN N1CALL 5NN 1", false, false},
      {"QSO: 14000 CW 2003-01-01 0000 N0CALL 15 N1CALL 15", false, false},
      {"QSO: 14000 CW 2003-01-01 0000 N0CALL 599 001 N1CALL", false, false},  // a damaged line
      {"QSO: 14000 CW 2003-01-01 0000 N0CALL 599 001 N1CALL 599 002", false, false},
      {"QSO: 14000 CW 2003-01-01 0000 N0CALL 599 001 N1CALL 599 002 1", false, false},
      {"QSO: 7074 DG 2021-06-12 1200 N0CALL -12 FN31 N1CALL -05 FN42", false, false},
      {"QSO: 7074 DG 2021-06-12 1200 N0CALL +05 FN31 N1CALL +12 FN42", false, false},
      {"QSO: 7074 DG 2021-06-12 1200 N0CALL -7 FN31 N1CALL -9 FN42", false, false},
      // Sweepstakes: serial, precedence, check, section.
      {"QSO: 21042 CW 1997-11-01 2101 N5KO          1 B 74 SCV WA2VRR        1 A 74 VA", false,
       true},
      // NAQP: name and state.
      {"QSO: 28048 CW 2014-01-11 1800 N5KO            TREY       CA  N4PN            PAUL       "
       "GA",
       false, true},
      {"QSO: 14000 CW 2003-01-01 0000 N0CALL JOHN MA N1CALL BOB NH", false, true},
      // Field Day and Winter Field Day: class and section.
      {"QSO: 14000 CW 2023-06-24 1800 N0CALL 3A CT N1CALL 2A NH", false, true},
      // A state QSO party: serial and county.
      {"QSO: 7040 CW 2023-04-01 1400 N0CALL 0001 TEHA W1AW 0002 MA", false, true},
      // Signs and digits that make no dB report.
      {"QSO: 7074 DG 2021-06-12 1200 N0CALL -123 FN31 N1CALL -05 FN42", false, true},
      {"QSO: 7074 DG 2021-06-12 1200 N0CALL 12- FN31 N1CALL -05 FN42", false, true},
      {"QSO: 7074 DG 2021-06-12 1200 N0CALL - FN31 N1CALL -05 FN42", false, true},
      {"QSO: 7074 DG 2021-06-12 1200 N0CALL -A FN31 N1CALL -05 FN42", false, true},
      {"QSO: 14000 CW 2003-01-01 0000 N0CALL FN31 W2AJM", false, true},  // 7 fields
      {"QSO: 14000 CW 2003-01-01 0000 N0CALL TREY", false, false},       // no seventh field
      {"QSO: 14000 CW 2003-01-01 0000 N0CALL", false, false},
      {"QSO:", false, false},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(HasOneFieldSentExchange(row.line), row.oneField) << row.line;
    EXPECT_EQ(HasExchangeBeforeGroup(row.line), row.exchangeBeforeGroup) << row.line;
  }
}

// The field is taken by its place, not by its meaning: in the Sweepstakes line it is the
// precedence "B", not the serial number 1 before it. The case stays as written, tabs separate like
// blanks, and a line of six fields gives the empty text.
TEST(SentControlGroupOf, shouldGiveTheSeventhFieldAsItStands) {
  const std::pair<Text, std::string_view> rows[] = {
      {"QSO: 21042 CW 1997-11-01 2101 N5KO          1 B 74 SCV WA2VRR", "B"},
      {"QSO: 14000 CW 2003-01-01 0000 N0CALL 599\tca\tN1CALL", "ca"},
      {"QSO: 14000 CW 2003-01-01 0000 N0CALL 599", ""},
  };
  for (const auto& [line, group] : rows) {
    // The fields are positions in one particular line, so they have to be found in the same line
    // that is passed beside them.
    EXPECT_EQ(SentControlGroupOf(line, FindContactFields(line)), group) << line;
  }
}

}  // namespace

// A contact line written with no sent exchange at all: the seventh field is the call of the
// station worked, between two reports.
TEST(LacksSentExchange, shouldTellALineWithoutASentExchangeByItsShape) {
  struct Row {
    const char* line;
    bool lacks;
  };
  // Three things come together in a line that lacks the exchange: a report of either kind in the
  // sixth field, a call in the seventh and another report in the eighth. "599 K1ABC" at the end of
  // a line is therefore not enough. A call needs a digit and then one to four letters up to its
  // end, so "K1ABCDE", "K1ABC1", "HANS" and "1A" with nothing before its digit are none. The
  // six-character grid "FN31PR" is not taken for a call either, and parts set off by a slash, as
  // in "DL/K1ABC/P", are allowed.
  const Row rows[] = {
      {"QSO: 14025 CW 2024-11-30 1200 M0ORY 599 K1ABC 599 05", true},
      {"QSO: 14250 PH 2024-11-30 1200 M0ORY 59 k1abc 59 05", true},
      {"QSO: 14074 DG 2024-11-30 1200 M0ORY -05 K1ABC -12 05", true},
      {"QSO: 14025 CW 2024-11-30 1200 M0ORY 5nn 9A5Y 5NN", true},
      {"QSO: 14025 CW 2024-11-30 1200 M0ORY 599 DL/K1ABC/P 599 05", true},
      {"QSO: 14025 CW 2024-11-30 1200 M0ORY 599 2E0XYZ 599", true},
      // A suffix of four letters is still a call's (the longest there are).
      {"QSO: 14025 CW 2024-11-30 1200 M0ORY 599 K1ABCD 599 05", true},
      {"QSO: 14025 CW 2024-11-30 1200 M0ORY 599 05 K1ABC 599 05", false},
      {"QSO: 14025 CW 2024-11-30 1200 M0ORY 599 001 K1ABC 599 001", false},
      {"QSO: 144 PH 2024-11-30 1200 M0ORY FN31 K1ABC FN42", false},
      {"QSO: 144 PH 2024-11-30 1200 M0ORY 59 FN31PR K1ABC 59 FN42", false},
      {"QSO: 14025 CW 2024-11-30 1200 M0ORY 599 KR K1ABC 599 KR", false},
      {"QSO: 14025 CW 2024-11-30 1200 M0ORY 599 HANS K1ABC 599 HANS", false},
      {"QSO: 14025 CW 2024-11-30 1200 M0ORY 599 CT K1ABC 599 CT", false},
      {"QSO: 14025 CW 2024-11-30 1200 M0ORY 599 1A K1ABC 599 1A", false},
      {"QSO: 14025 CW 2024-11-30 1200 M0ORY 599 599 599 599", false},
      {"QSO: 14025 CW 2024-11-30 1200 M0ORY 599 K1ABC", false},
      {"QSO: 14025 CW 2024-11-30 1200 M0ORY 599 K1ABC1 599 05", false},
      {"QSO: 14025 CW 2024-11-30 1200 M0ORY 599 K1ABCDE 599 05", false},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(LacksSentExchange(row.line, FindContactFields(row.line)), row.lacks) << row.line;
  }
}
