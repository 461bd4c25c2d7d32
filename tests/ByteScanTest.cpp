// The word-at-a-time search for a byte below a limit, against a byte-by-byte walk.
#include "logconv/ByteScan.h"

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

}  // namespace
