// The serial story a check reads from a log's old groups: whether they run over the log, per
// band or per transmitter, where each series breaks, and the numbers a run would change.
#include "logconv/cabrillo/SerialStory.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "logconv/rewrite/LogRewrite.h"
#include "tests/support/Disk.h"
#include "tests/support/RewriteFixtures.h"
#include "tests/support/TempFolder.h"

using namespace logconv;
using namespace testing_support;

namespace {

TEST(SerialStory, shouldReadAGroupAsANumberOnlyWhenItIsDigitsAlone) {
  const struct {
    const char* group;
    std::optional<std::int64_t> value;
  } rows[] = {
      {"13", 13},
      {"0013", 13},
      {"0", 0},
      {"000", 0},
      {"999999999", 999999999},
      {"0000000000007", 7},
      {"1000000000", std::nullopt},
      {"", std::nullopt},
      {"1a", std::nullopt},
      {"+1", std::nullopt},
      {"-1", std::nullopt},
      {"5NN", std::nullopt},
  };
  for (const auto& row : rows) EXPECT_EQ(SerialValueOf(row.group), row.value) << row.group;
}

// A log whose contact lines hold these groups, one minute apart, after a header line: the
// group of contact i (from 0) stands on line i + 2.
std::string LogOfGroups(const std::vector<std::string>& groups) {
  std::string log = "START-OF-LOG: 3.0\r\n";
  for (std::size_t i = 0; i < groups.size(); ++i) {
    const std::string minute = (i < 10 ? "0" : "") + std::to_string(i);
    log +=
        "QSO: 14025 CW 2003-01-01 00" + minute + " N0CALL 599 " + groups[i] + " N1CALL 599 1\r\n";
  }
  return log;
}

SerialStory StoryOf(const std::string& log, const RewriteOptions& options = RewriteOptions()) {
  WriteBytes("log.cbr", log);
  const LogSummary summary = CheckLog(Disk(), "log.cbr", options);
  EXPECT_TRUE(summary.story.has_value());
  return summary.story.value_or(SerialStory());
}

constexpr auto kWhole = static_cast<std::size_t>(SerialSeries::kWholeLog);
constexpr auto kBand = static_cast<std::size_t>(SerialSeries::kPerBand);
constexpr auto kTransmitter = static_cast<std::size_t>(SerialSeries::kPerTransmitter);

TEST(SerialStory, shouldSayWhereTheSeriesOfTheWholeLogBreaks) {
  TempFolder folder;
  using Kept = std::vector<SeriesBreak>;
  const struct {
    const char* name;
    std::vector<std::string> groups;
    std::array<std::int64_t, kSeriesBreakKinds> breaks;  // restart, repeat, gap, no number
    Kept kept;                                           // of all kinds, in the kinds' order
    std::vector<SeriesRange> series;
  } rows[] = {
      {"running", {"1", "2", "3"}, {0, 0, 0, 0}, {}, {{"", 1, 3}}},
      {"runningWithLeadingZeros", {"0011", "012", "13"}, {0, 0, 0, 0}, {}, {{"", 11, 13}}},
      {"restartAfterACrash",
       {"1", "2", "3", "1", "2"},
       {1, 0, 0, 0},
       {{5, "2003-01-01 0003", 3, "1"}},
       {{"", 1, 2}}},
      {"repeatedNumber",
       {"1", "2", "2", "3"},
       {0, 1, 0, 0},
       {{4, "2003-01-01 0002", 2, "2"}},
       {{"", 1, 3}}},
      {"gap", {"1", "2", "5", "6"}, {0, 0, 1, 0}, {{4, "2003-01-01 0002", 2, "5"}}, {{"", 1, 6}}},
      // A group that is no number stood for the next one, most likely: no gap after it.
      {"noNumber", {"1", "X", "3"}, {0, 0, 0, 1}, {{3, "2003-01-01 0001", 1, "X"}}, {{"", 1, 3}}},
      {"fourRestartsThreeKept",
       {"5", "1", "0", "9", "8", "2"},
       {4, 0, 1, 0},
       {{3, "2003-01-01 0001", 5, "1"},
        {4, "2003-01-01 0002", 1, "0"},
        {6, "2003-01-01 0004", 9, "8"},
        {5, "2003-01-01 0003", 0, "9"}},
       {{"", 5, 2}}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const SeriesReading reading = StoryOf(LogOfGroups(row.groups)).reading[kWhole];
    EXPECT_EQ(reading.breaks, row.breaks);
    Kept kept;
    for (const auto& ofKind : reading.kept) kept.insert(kept.end(), ofKind.begin(), ofKind.end());
    EXPECT_EQ(kept, row.kept);
    EXPECT_EQ(reading.series, row.series);
    EXPECT_EQ(reading.Runs(), row.kept.empty());
  }
}

// The sample multi-two log of CQ WPX RTTY: each band (and each transmitter, which kept to
// its band) ran its own series; over the whole log they interleave.
TEST(SerialStory, shouldFindTheSeriesPerBandAndPerTransmitterOfARealMultiTwoLog) {
  TempFolder folder;
  const SerialStory story =
      StoryOf(ReadBytes(std::string(SAMPLE_LOGS_DIR) + "/alechussey-cqwpx_rtty.log"));
  EXPECT_FALSE(story.reading[kWhole].Runs());
  EXPECT_EQ(story.reading[kWhole].breaks, (std::array<std::int64_t, 4>{3, 0, 2, 0}));
  EXPECT_EQ(story.reading[kWhole].kept[0].front(), (SeriesBreak{27, "2009-02-14 0007", 6, "1"}));
  EXPECT_TRUE(story.reading[kBand].Runs());
  EXPECT_EQ(story.reading[kBand].series, (std::vector<SeriesRange>{{"40m", 1, 11}, {"20m", 1, 5}}));
  EXPECT_TRUE(story.reading[kTransmitter].Runs());
  EXPECT_EQ(story.reading[kTransmitter].series,
            (std::vector<SeriesRange>{{"0", 1, 11}, {"1", 1, 5}}));
  EXPECT_EQ(story.written, 16);
  EXPECT_EQ(story.changed, 10);
  EXPECT_EQ(story.changes,
            (std::vector<SerialChange>{{27, "1", "7"}, {28, "2", "8"}, {29, "3", "9"}}));
}

// A line without a transmitter ID, or a frequency in no band, leaves that kind unread.
TEST(SerialStory, shouldLeaveAKindUnreadWhenALineBelongsToNoSeriesOfIt) {
  TempFolder folder;
  const SerialStory story = StoryOf(
      "QSO: 14025 CW 2003-01-01 0000 N0CALL 599 1 N1CALL 599 1\r\n"
      "QSO: 10110 CW 2003-01-01 0001 N0CALL 599 2 N2CALL 599 1\r\n");
  EXPECT_TRUE(story.reading[kWhole].Runs());
  EXPECT_FALSE(story.reading[kBand].readable);
  EXPECT_FALSE(story.reading[kTransmitter].readable);
  EXPECT_FALSE(story.reading[kTransmitter].Runs());
}

// The numbers a run would change are those it writes, compared as numbers: "001" for 1 is no
// change; a line before --from keeps its number and is none either.
TEST(SerialStory, shouldCountOnlyTheNumbersThatARunWouldChange) {
  TempFolder folder;
  const std::string log = LogOfGroups({"001", "002", "1", "2", "3"});
  SerialStory story = StoryOf(log);
  EXPECT_EQ(story.written, 5);
  EXPECT_EQ(story.changed, 3);
  EXPECT_EQ(story.changes,
            (std::vector<SerialChange>{{4, "1", "3"}, {5, "2", "4"}, {6, "3", "5"}}));

  // From line 5 the series goes on from line 4's 1, as the log did.
  RewriteOptions from;
  from.fromLine = 5;
  from.seriesGoesOn = true;
  story = StoryOf(log, from);
  EXPECT_EQ(story.written, 2);
  EXPECT_EQ(story.changed, 0);
  EXPECT_TRUE(story.changes.empty());
}

// X-QSO lines take their numbers' place only in the reading with them, unless the run numbers
// them; then both readings hold them.
TEST(SerialStory, shouldReadTheXQsoLinesApartUnlessTheRunNumbersThem) {
  TempFolder folder;
  const std::string log =
      "QSO: 14025 CW 2003-01-01 0000 N0CALL 599 1 N1CALL 599 1\r\n"
      "X-QSO: 14025 CW 2003-01-01 0001 N0CALL 599 2 N2CALL 599 1\r\n"
      "QSO: 14030 CW 2003-01-01 0002 N0CALL 599 3 N3CALL 599 1\r\n";
  SerialStory story = StoryOf(log);
  EXPECT_EQ(story.reading[kWhole].breaks, (std::array<std::int64_t, 4>{0, 0, 1, 0}));
  EXPECT_TRUE(story.readingWithXQso[kWhole].Runs());
  EXPECT_EQ(story.written, 2);
  EXPECT_EQ(story.changed, 1);

  RewriteOptions numbered;
  numbered.numberXQsoLines = true;
  story = StoryOf(log, numbered);
  EXPECT_TRUE(story.reading[kWhole].Runs());
  EXPECT_EQ(story.written, 3);
  EXPECT_EQ(story.changed, 0);
}

// Each reading knows what a run of its kind would change: the run asked for among them, with
// the same first number, the same X-QSO lines and the same line to begin at.
TEST(SerialStory, shouldCountWhatARunOfEachKindWouldChange) {
  TempFolder folder;
  // Transmitter 0 on 20m sends 1, 2, 4 (a gap), transmitter 1 on 15m 1, 2 and then 3 on 20m:
  // 20m holds 1, 2, 4, 3; over the whole log they interleave.
  const std::string log =
      "QSO: 14025 CW 2003-01-01 0000 N0CALL 599 1 N1CALL 599 1 0\r\n"
      "QSO: 21025 CW 2003-01-01 0001 N0CALL 599 1 N2CALL 599 1 1\r\n"
      "QSO: 14030 CW 2003-01-01 0002 N0CALL 599 2 N3CALL 599 1 0\r\n"
      "QSO: 21030 CW 2003-01-01 0003 N0CALL 599 2 N4CALL 599 1 1\r\n"
      "QSO: 14035 CW 2003-01-01 0004 N0CALL 599 4 N5CALL 599 1 0\r\n"
      "QSO: 14035 CW 2003-01-01 0005 N0CALL 599 3 N6CALL 599 1 1\r\n";
  const auto options = [](std::int64_t first, std::int64_t from, bool goesOn) {
    RewriteOptions asked;
    asked.firstSerial = first;
    asked.fromLine = from;
    asked.seriesGoesOn = goesOn;
    return asked;
  };
  const struct {
    const char* name;
    RewriteOptions options;
    std::array<std::int64_t, 3> written;  // over the whole log, per band, per transmitter
    std::array<std::int64_t, 3> changed;
  } rows[] = {
      {"fromOne", options(1, 1, false), {6, 6, 6}, {5, 2, 1}},
      // From 2, 20m's third contact keeps its 4.
      {"fromTwo", options(2, 1, false), {6, 6, 6}, {6, 5, 5}},
      // From line 5 each series goes on from its own last number before it: the whole log's
      // and 20m's 2 give 3 and 4 for 4 and 3; each transmitter's 2 gives 3.
      {"goingOnFromLine5", options(1, 5, true), {2, 2, 2}, {2, 2, 1}},
      {"fromLine5AtOne", options(1, 5, false), {2, 2, 2}, {2, 2, 2}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const SerialStory story = StoryOf(log, row.options);
    for (std::size_t kind = 0; kind < 3; ++kind) {
      SCOPED_TRACE(kind);
      EXPECT_EQ(story.reading[kind].written, row.written[kind]);
      EXPECT_EQ(story.reading[kind].changed, row.changed[kind]);
    }
    // The run asked for is one of them.
    EXPECT_EQ(story.reading[kWhole].changed, story.changed);
  }
}

// With the X-QSO lines in their places, a reading counts what a run with --x-qso would do; a
// group that is no number is changed by any run.
TEST(SerialStory, shouldCountWhatARunNumberingTheXQsoLinesWouldChange) {
  TempFolder folder;
  const SerialStory story = StoryOf(
      "QSO: 14025 CW 2003-01-01 0000 N0CALL 599 1 N1CALL 599 1\r\n"
      "X-QSO: 14025 CW 2003-01-01 0001 N0CALL 599 2 N2CALL 599 1\r\n"
      "QSO: 14030 CW 2003-01-01 0002 N0CALL 599 3 N3CALL 599 1\r\n"
      "QSO: 14030 CW 2003-01-01 0003 N0CALL 599 4 N4CALL 599 1\r\n"
      "QSO: 14030 CW 2003-01-01 0004 N0CALL 599 KR N5CALL 599 1\r\n");
  EXPECT_EQ(story.reading[kWhole].written, 4);
  EXPECT_EQ(story.reading[kWhole].changed, 3);
  EXPECT_EQ(story.readingWithXQso[kWhole].written, 5);
  EXPECT_EQ(story.readingWithXQso[kWhole].changed, 1);
}

// The header says how many transmitters the station had, whichever Cabrillo version wrote it;
// CATEGORY-TRANSMITTER: says it outright, and only header lines count.
TEST(SerialStory, shouldReadTheStationsTransmittersFromTheHeader) {
  TempFolder folder;
  using T = StationTransmitters;
  const struct {
    const char* header;
    StationTransmitters transmitters;
  } rows[] = {
      {"", T::kUnsaid},
      {"CATEGORY-TRANSMITTER: ONE\r\n", T::kOne},
      {"category-transmitter:  two\r\n", T::kMore},
      {"CATEGORY-TRANSMITTER: UNLIMITED\r\n", T::kMore},
      {"CATEGORY-TRANSMITTER: SWL\r\n", T::kOne},
      {"CATEGORY-OPERATOR: SINGLE-OP\r\n", T::kOne},
      {"CATEGORY-OPERATOR: MULTI-OP\r\n", T::kUnsaid},
      {"CATEGORY-OPERATOR: SINGLE-OP\r\nCATEGORY-TRANSMITTER: TWO\r\n", T::kMore},
      {"CATEGORY-TRANSMITTER: TWO\r\nCATEGORY-OPERATOR: SINGLE-OP\r\n", T::kMore},
      {"CATEGORY-OPERATOR: MULTI-OP\r\nCATEGORY-TRANSMITTER: ONE\r\n", T::kOne},
      {"CATEGORY: SINGLE-OP ALL HIGH\r\n", T::kOne},
      {"CATEGORY: MULTI-ONE ALL HIGH\r\n", T::kOne},
      {"CATEGORY: MULTI-TWO ALL HIGH\r\n", T::kMore},
      {"CATEGORY: MULTI-MULTI ALL HIGH\r\n", T::kMore},
      {"CATEGORY: CHECKLOG\r\n", T::kUnsaid},
      {"CATEGORY-TRANSMITTER-X: TWO\r\n", T::kUnsaid},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.header);
    EXPECT_EQ(StoryOf(std::string("START-OF-LOG: 3.0\r\n") + row.header +
                      "QSO: 14025 CW 2003-01-01 0000 N0CALL 599 1 N1CALL 599 1\r\n")
                  .transmitters,
              row.transmitters);
  }
  // A line after the first contact is no header line.
  EXPECT_EQ(StoryOf("QSO: 14025 CW 2003-01-01 0000 N0CALL 599 1 N1CALL 599 1\r\n"
                    "CATEGORY-TRANSMITTER: TWO\r\n")
                .transmitters,
            T::kUnsaid);
}

TEST(SerialStory, shouldTellNoStoryForAFixedText) {
  TempFolder folder;
  WriteBytes("log.cbr", LogOfGroups({"1", "2"}));
  RewriteOptions text;
  text.mode = ControlGroupMode::cgOther;
  text.fixedText = "KR";
  EXPECT_FALSE(CheckLog(Disk(), "log.cbr", text).story.has_value());
}

}  // namespace
