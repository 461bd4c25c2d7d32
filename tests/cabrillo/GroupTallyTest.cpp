// The tally of the old seventh fields that a check reports: every value counted, through the
// table's growth, up to the most it counts.
#include "logconv/cabrillo/GroupTally.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace logconv;

namespace {

void Feed(GroupTally& tally, const std::string& group) {
  const Text line = "QSO: 14000 CW 2003-01-01 0000 N0CALL 599 " + group + " N1CALL 599 1";
  const ContactFields fields = FindContactFields(line);
  tally.Contact({line, fields, 1, false, nullptr, 0});
}

TEST(GroupTally, shouldCountEveryValueThroughTheTablesGrowth) {
  GroupTally tally;
  std::map<std::string, std::int64_t> reference;
  // 5000 values, value i met (i % 7) + 1 times, the rounds interleaved.
  for (int round = 0; round < 7; ++round) {
    for (int i = 0; i < 5000; ++i) {
      if (i % 7 < round) continue;
      Feed(tally, std::to_string(i));
      ++reference[std::to_string(i)];
    }
  }
  LogSummary summary;
  tally.Into(summary);
  EXPECT_EQ(summary.differentGroups, 5000);
  EXPECT_FALSE(summary.moreGroupsThanCounted);
  std::vector<std::pair<Text, std::int64_t>> all(reference.begin(), reference.end());
  std::stable_sort(all.begin(), all.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  all.resize(3);
  EXPECT_EQ(summary.commonestGroups, all);
  EXPECT_EQ(summary.firstGroup, "0");
  EXPECT_EQ(summary.lastGroup, "4997");  // the last one met seven times
}

// Digits are counted by their value, other groups by their text: both must come out as one
// tally, "007" apart from "7", and equal counts in the order of the text across both.
TEST(GroupTally, shouldCountDigitsAndOtherGroupsAsOneTally) {
  GroupTally tally;
  std::map<std::string, std::int64_t> reference;
  for (int i = 0; i < 3000; ++i) {
    const std::vector<std::string> texts = {
        std::to_string(i),                    // digits
        "00" + std::to_string(i % 50),        // digits with leading zeros
        std::to_string(16777216 + i % 40),    // digits too large to count by value
        "00000000" + std::to_string(i % 30),  // digits too long to count by value
        "K" + std::to_string(i % 20),         // no digits
    };
    for (const std::string& text : texts) {
      Feed(tally, text);
      ++reference[text];
    }
  }
  LogSummary summary;
  tally.Into(summary);
  EXPECT_EQ(summary.differentGroups, static_cast<std::int64_t>(reference.size()));
  std::vector<std::pair<Text, std::int64_t>> all(reference.begin(), reference.end());
  std::stable_sort(all.begin(), all.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  all.resize(3);
  EXPECT_EQ(summary.commonestGroups, all);

  // Ties between the two kinds, a word and a long group of digits before digits.
  GroupTally ties;
  for (const std::string text : {"5", "0000000000", "KR", "05", "17", "99", "AB"}) {
    Feed(ties, text);
    Feed(ties, text);
  }
  Feed(ties, "99");
  ties.Into(summary);
  EXPECT_EQ(summary.commonestGroups,
            (std::vector<std::pair<Text, std::int64_t>>{{"99", 3}, {"0000000000", 2}, {"05", 2}}));
}

TEST(GroupTally, shouldStopCountingNewValuesAfterTheMostItCounts) {
  GroupTally tally;
  for (std::int64_t i = 0; i < kMostGroupsCounted + 5; ++i) Feed(tally, std::to_string(i));
  Feed(tally, "17");
  Feed(tally, "017");
  Feed(tally, "99999999999");
  Feed(tally, "KR");
  LogSummary summary;
  tally.Into(summary);
  EXPECT_EQ(summary.differentGroups, kMostGroupsCounted);
  EXPECT_TRUE(summary.moreGroupsThanCounted);
  ASSERT_FALSE(summary.commonestGroups.empty());
  EXPECT_EQ(summary.commonestGroups.front(), (std::pair<Text, std::int64_t>{"17", 2}));
  EXPECT_EQ(summary.firstGroup, "0");
  EXPECT_EQ(summary.lastGroup, "KR");
}

}  // namespace
