// The byte-text operations and their clamping rules.
#include "logconv/base/Text.h"

#include <gtest/gtest.h>

#include <climits>

using namespace logconv;

// Positions count from 1, which leaves 0 free to mean no match. An empty needle counts as no match
// rather than as one at the front.
TEST(TextPos, shouldFindTheLeftmostMatchAndAnswerZeroOtherwise) {
  EXPECT_EQ(TextPos("b", "abab"), 2);
  EXPECT_EQ(TextPos("ab", "xxab"), 3);
  EXPECT_EQ(TextPos("", "abc"), 0);
  EXPECT_EQ(TextPos("a", ""), 0);
  EXPECT_EQ(TextPos("abcd", "abc"), 0);
  EXPECT_EQ(TextPos("z", "abc"), 0);
  // Both texts get explicit lengths, since a plain literal would end at its first NUL. The NUL has
  // to be found at position 2.
  EXPECT_EQ(TextPos(std::string("\0", 1), std::string("a\0b", 3)), 2);
}

// One row type serves both tables: for TextCopy expected is the piece taken out, for TextDelete it
// is what remains.
struct CopyCase {
  const char* name;
  TextIndex index;
  TextIndex count;
  const char* expected;
};

void PrintTo(const CopyCase& c, std::ostream* os) {
  *os << c.name;
}

class TextCopyTable : public testing::TestWithParam<CopyCase> {};

// An index below 1 becomes 1 while the count stays as given, so -5 with count 2 still yields "ab",
// not a piece shortened by the part before the text.
TEST_P(TextCopyTable, shouldClampIndexAndCount) {
  EXPECT_EQ(TextCopy("abc", GetParam().index, GetParam().count), GetParam().expected);
}

// In hugeCount, index plus count would overflow a signed 64-bit sum, so the count has to be
// limited by what is left after the index.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextCopyTable,
    testing::Values(CopyCase{"indexZeroKeepsCount", 0, 2, "ab"},
                    CopyCase{"negativeIndexKeepsCount", -5, 2, "ab"},
                    CopyCase{"countPastTheEnd", 3, 5, "c"}, CopyCase{"indexPastTheEnd", 4, 1, ""},
                    CopyCase{"negativeCount", 2, -1, ""}, CopyCase{"zeroCount", 1, 0, ""},
                    CopyCase{"middle", 2, 1, "b"}, CopyCase{"hugeCount", 1, LLONG_MAX, "abc"}),
    [](const auto& info) { return info.param.name; });

TEST(TextCopy, shouldGiveTheEmptyTextForTheEmptyText) {
  EXPECT_EQ(TextCopy("", 1, 1), "");
}

class TextDeleteTable : public testing::TestWithParam<CopyCase> {};

// Unlike in TextCopy, an index of 0 makes the call do nothing. A count past the end is cut, so
// index 2 with count 10 leaves "a".
TEST_P(TextDeleteTable, shouldIgnoreOutOfRangeArguments) {
  Text text = "abc";
  TextDelete(text, GetParam().index, GetParam().count);
  EXPECT_EQ(text, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, TextDeleteTable,
                         testing::Values(CopyCase{"indexZeroIsNotClamped", 0, 1, "abc"},
                                         CopyCase{"countPastTheEnd", 2, 10, "a"},
                                         CopyCase{"indexPastTheEnd", 4, 1, "abc"},
                                         CopyCase{"zeroCount", 1, 0, "abc"},
                                         CopyCase{"negativeCount", 1, -3, "abc"},
                                         CopyCase{"first", 1, 1, "bc"},
                                         CopyCase{"hugeCount", 2, LLONG_MAX, "a"}),
                         [](const auto& info) { return info.param.name; });

TEST(TextInsert, shouldClampThePositionToTheFrontAndTheEnd) {
  const std::pair<TextIndex, const char*> cases[] = {{0, "xabc"}, {-7, "xabc"}, {1, "xabc"},
                                                     {2, "axbc"}, {4, "abcx"},  {9, "abcx"}};
  for (const auto& [index, expected] : cases) {
    Text text = "abc";
    TextInsert("x", text, index);
    EXPECT_EQ(text, expected) << "index " << index;
  }
  Text text = "abc";
  TextInsert("", text, 2);
  EXPECT_EQ(text, "abc");
}

TEST(TextTrim, shouldRemoveEveryControlByteAndBlankAtBothEndsOnly) {
  EXPECT_EQ(TextTrim(" \t\r\nab c\n\r\t "), "ab c");
  EXPECT_EQ(TextTrim(std::string("\0x\x1f", 3)), "x");
  EXPECT_EQ(TextTrim("   "), "");
  EXPECT_EQ(TextTrim(""), "");
  // Bytes from 0x80 up are negative where char is signed, so a plain signed comparison with the
  // blank would trim 0xA0.
  EXPECT_EQ(TextTrim("\xA0x\xA0"), "\xA0x\xA0");
  EXPECT_EQ(TextTrim("\x7Fx"), "\x7Fx");
}

TEST(UpperAscii, shouldUpperCaseOnlyTheLettersAToZ) {
  // The bytes next to the letter ranges, ` and { as well as @ and [, would show a limit that is
  // off by one.
  EXPECT_EQ(UpperAscii("qso: az{`@[AZ09"), "QSO: AZ{`@[AZ09");
  EXPECT_EQ(UpperAscii("\xE6\xF3\xB9\xFF\x80"), "\xE6\xF3\xB9\xFF\x80");
  EXPECT_EQ(UpperAscii(std::string("a\0b", 3)), std::string("A\0B", 3));
}

// Every length around the steps of 16 bytes, and every byte value in the longer runs, into
// other bytes and in place.
TEST(CopyUpperAscii, shouldTurnEveryLetterOfAnyLengthAndNothingAround) {
  for (std::size_t length = 0; length <= 300; ++length) {
    std::string from(length, '\0');
    // 37 is odd, so i * 37 passes through all 256 byte values before repeating; adding length
    // shifts the pattern for the next length.
    for (std::size_t i = 0; i < length; ++i) from[i] = static_cast<char>((i * 37 + length) % 256);
    std::string expected = from;
    for (char& c : expected) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    // Guard bytes on both sides of the target must stay as they are.
    std::string to(length + 2, '#');
    CopyUpperAscii(from.data(), length, to.data() + 1);
    EXPECT_EQ(to, "#" + expected + "#") << "length " << length;
    // This overwrites from, so it has to follow the copy into to.
    CopyUpperAscii(from.data(), length, from.data());
    EXPECT_EQ(from, expected) << "in place, length " << length;
  }
}

TEST(IntToText, shouldWritePlainDecimal) {
  EXPECT_EQ(IntToText(0), "0");
  EXPECT_EQ(IntToText(42), "42");
  EXPECT_EQ(IntToText(-5), "-5");
  EXPECT_EQ(IntToText(INT32_MIN), "-2147483648");
  EXPECT_EQ(IntToText(INT32_MAX), "2147483647");
}
