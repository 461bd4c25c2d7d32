// The many-bytes-at-a-time searches, each against a byte-by-byte walk.
#include "logconv/base/ByteScan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

const char* NaiveFind(const char* p, const char* end, unsigned char limit) {
  while (p != end && static_cast<unsigned char>(*p) >= limit) ++p;
  return p;
}

TEST(FindByteBelow, shouldFindTheFirstByteBelowTheLimitWhereverItStands) {
  // Neighbours at, just above and far above the limit, and bytes with the high bit set, which
  // a borrow across bytes could mistake.
  const unsigned char limits[] = {0x1B, 0x21, 0x80};
  std::mt19937 random(1129);
  for (const unsigned char limit : limits) {
    const unsigned char background[] = {
        limit, static_cast<unsigned char>(limit + 1), 0x7F, 0x80, 0xFF, 'Q'};
    for (std::size_t length = 0; length <= 40; ++length) {
      for (std::size_t at = 0; at <= length; ++at) {  // at == length: no such byte
        for (int trial = 0; trial < 20; ++trial) {
          std::string text(length, '\0');
          for (char& c : text) c = static_cast<char>(background[random() % 6]);
          if (at < length) text[at] = static_cast<char>(random() % limit);
          // A second low byte after the first must not be taken for it.
          if (at + 1 < length && trial % 2) text[at + 1] = static_cast<char>(random() % limit);
          const char* begin = text.data();
          const char* end = begin + text.size();
          EXPECT_EQ(logconv::FindByteBelow(begin, end, limit), NaiveFind(begin, end, limit))
              << "limit " << int(limit) << " length " << length << " at " << at;
        }
      }
    }
  }
}

// Random runs of the bytes that matter to a search and their neighbours.
std::string RandomRun(std::mt19937& random, std::size_t length, const std::string& alphabet) {
  std::string run(length, '\0');
  for (char& c : run) c = alphabet[random() % alphabet.size()];
  return run;
}

TEST(MaskOfEither, shouldSetTheBitOfEveryByteEqualToEitherAndNoOther) {
  std::mt19937 random(14);
  for (std::size_t length = 0; length <= 64; ++length) {
    for (int trial = 0; trial < 50; ++trial) {
      // Bytes after the run are blanks, which must not be counted.
      const std::string run =
          RandomRun(random, length, " \t\x08\x0A\x20\xA0x") + std::string(64, ' ');
      std::uint64_t expected = 0;
      for (std::size_t i = 0; i < length; ++i) {
        if (run[i] == ' ' || run[i] == '\t') expected |= std::uint64_t{1} << i;
      }
      EXPECT_EQ(logconv::MaskOfEither64(run.data(), length, ' ', '\t'), expected)
          << "length " << length;
      if (length <= 16) {
        EXPECT_EQ(logconv::MaskOfEither(run.data(), length, ' ', '\t'), expected)
            << "length " << length;
      }
    }
  }
}

// A lone CR or LF, a Ctrl-Z, or a CR at the very end: what the copy back must not pass over.
const char* NaiveStopOtherThanCrLf(const char* p, const char* end) {
  for (; p != end; ++p) {
    if (*p == '\x1A' || *p == '\n') return p;
    if (*p == '\r') {
      if (p + 1 == end || p[1] != '\n') return p;
      ++p;
    }
  }
  return end;
}

TEST(FindLineStopOtherThanCrLf, shouldPassOverCrLfPairsOnlyWhereverTheyStand) {
  std::mt19937 random(1130);
  // Many CR LF pairs, so that some straddle every boundary of 16 bytes; a tab and a byte just
  // above Ctrl-Z, which are low bytes but no line stops.
  const std::string alphabets[] = {"\r\nab", "\r\n\x1A\tab\x1B", "\r\r\n\nx"};
  for (const std::string& alphabet : alphabets) {
    for (std::size_t length = 0; length <= 80; ++length) {
      for (int trial = 0; trial < 40; ++trial) {
        std::string run = RandomRun(random, length, alphabet);
        // Regular lines end to end up to a chosen point, then anything.
        if (trial % 2) {
          for (std::size_t i = 0; i + 1 < length / 2; i += 1 + random() % 20) {
            run[i] = '\r';
            run[i + 1] = '\n';
          }
        }
        const char* begin = run.data();
        const char* end = begin + run.size();
        EXPECT_EQ(logconv::FindLineStopOtherThanCrLf(begin, end) - begin,
                  NaiveStopOtherThanCrLf(begin, end) - begin)
            << testing::PrintToString(run);
      }
    }
  }
}

TEST(FindLineStopReadingPastEnd, shouldFindTheFirstLineStopAndNoneAfterTheEnd) {
  std::mt19937 random(1131);
  for (std::size_t length = 0; length <= 80; ++length) {
    for (int trial = 0; trial < 40; ++trial) {
      // What follows the end is one byte that is no line stop and then line stops, none of
      // which may be taken.
      const std::string run =
          RandomRun(random, length, "\r\n\x1A\t\x1Bxxxxxxxx") + "x" + std::string(15, '\n');
      const char* begin = run.data();
      const char* end = begin + length;
      const char* expected = begin;
      while (expected != end && *expected != '\r' && *expected != '\n' && *expected != '\x1A') {
        ++expected;
      }
      EXPECT_EQ(logconv::FindLineStopReadingPastEnd(begin, end), expected)
          << testing::PrintToString(run.substr(0, length));
    }
  }
}

}  // namespace
