// A series of serial numbers per band or per transmitter: the band of a frequency field, the
// transmitter ID of a line, and the rewrite that numbers each series on its own.
#include "logconv/cabrillo/SerialSeries.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "logconv/rewrite/LogRewrite.h"
#include "tests/support/Disk.h"
#include "tests/support/LogAlone.h"
#include "tests/support/RewriteFixtures.h"
#include "tests/support/TempFolder.h"

using namespace logconv;
using namespace testing_support;

namespace {

// A field of four or five digits is read in kHz, "50", "144" or "432" name a band by its MHz, and
// a G marks the microwaves. A G band without a wavelength name here, like "75G", and "LIGHT" stand
// for themselves, in upper case. A frequency with a decimal point, a sign or a band name like
// "20M" has no band.
TEST(SerialSeries, shouldFindTheBandOfAFrequencyFieldAsCabrilloWritesIt) {
  const struct {
    const char* field;
    std::optional<std::string> band;
  } rows[] = {
      {"1800", "160m"},
      {"1830", "160m"},
      {"2000", "160m"},
      {"3525", "80m"},
      {"7010", "40m"},
      {"14025", "20m"},
      {"14350", "20m"},
      {"21000", "15m"},
      {"28000", "10m"},
      {"29700", "10m"},
      {"50", "6m"},
      {"50125", "6m"},
      {"70", "4m"},
      {"144", "2m"},
      {"144300", "2m"},
      {"222", "1.25m"},
      {"432", "70cm"},
      {"902", "33cm"},
      {"1.2G", "23cm"},
      {"1.2g", "23cm"},
      {"10G", "3cm"},
      {"47G", "6mm"},
      {"75G", "75G"},
      {"241G", "241G"},
      {"LIGHT", "LIGHT"},
      {"light", "LIGHT"},
      // Outside every band, or no frequency at all.
      {"1799", std::nullopt},
      {"14351", std::nullopt},
      {"10100", std::nullopt},
      {"14025.5", std::nullopt},
      {"-14025", std::nullopt},
      {"20M", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& row : rows) {
    const auto band = BandOfFrequency(row.field);
    EXPECT_EQ(band ? std::optional<std::string>(std::string(*band)) : std::nullopt, row.band)
        << row.field;
  }
}

// Each band's edges, as the amateur allocations give them in kHz (the widest of the three ITU
// regions: 40 m is 7000 to 7300 in the Americas, 80 m 3500 to 4000): both ends and a frequency
// inside are that band, one kHz outside either end is not.
TEST(SerialSeries, shouldTakeEachBandFromEdgeToEdgeAndNoFurther) {
  const struct {
    const char* band;
    int low;
    int high;
  } bands[] = {
      {"160m", 1800, 2000},  {"80m", 3500, 4000},    {"40m", 7000, 7300},
      {"20m", 14000, 14350}, {"15m", 21000, 21450},  {"10m", 28000, 29700},
      {"6m", 50000, 54000},  {"2m", 144000, 148000}, {"70cm", 420000, 450000},
  };
  // The word "none" equals no band's name, so a frequency outside an edge passes whether it lies
  // in no band or in another one.
  const auto bandOf = [](int khz) {
    const auto band = BandOfFrequency(std::to_string(khz));
    return band ? std::string(*band) : std::string("none");
  };
  for (const auto& row : bands) {
    SCOPED_TRACE(row.band);
    EXPECT_EQ(bandOf(row.low), row.band);
    EXPECT_EQ(bandOf(row.high), row.band);
    // The middle guards against a table that knows the edges alone; for 20 m it is 14175.
    EXPECT_EQ(bandOf((row.low + row.high) / 2), row.band);
    EXPECT_NE(bandOf(row.low - 1), row.band);
    EXPECT_NE(bandOf(row.high + 1), row.band);
  }
  // The US phone part of 40 m, where a 7200-kHz end would refuse the contacts.
  EXPECT_EQ(bandOf(7250), "40m");
}

TEST(SerialSeries, shouldTakeTheTransmitterIdFromTheLastFieldAfterTheExchange) {
  // The ID is a single digit with two fields between it and the received call. In "N1CALL 599 5"
  // the 5 is thus the received exchange and no ID, and "10" or "A" in the right place is none
  // either.
  const struct {
    const char* line;
    std::optional<char> id;
  } rows[] = {
      {"QSO: 14025 CW 2003-01-01 0000 N0CALL 599 001 N1CALL 599 002 1", '1'},
      {"QSO: 14025 CW 2003-01-01 0000 N0CALL 599 001 N1CALL 599 002 0  ", '0'},
      {"QSO: 14025 CW 2003-01-01 0000 N0CALL 599 001 N1CALL 599 002", std::nullopt},
      {"QSO: 14025 CW 2003-01-01 0000 N0CALL 599 001 N1CALL 599 002 10", std::nullopt},
      {"QSO: 14025 CW 2003-01-01 0000 N0CALL 599 001 N1CALL 599 002 A", std::nullopt},
      {"QSO: 14025 CW 2003-01-01 0000 N0CALL 599 001 N1CALL 599 5", std::nullopt},
      {"QSO: 14025 CW 2003-01-01 0000 N0CALL 599 001 N1CALL\t599\t002\t1", '1'},
  };
  // Tails of the received call's end up to the ID of 64 bytes, one more, and far more, the ID
  // last or followed by blanks.
  const std::string head = "QSO: 14025 CW 2003-01-01 0000 N0CALL 599 001 N1CALL";
  // In the first line the tail is 8 bytes of exchange, 54 blanks and the 2 bytes " 1", which makes
  // 64; the second has 65 and the third 210. The last two reach 64 and 65 with the blanks behind
  // the ID instead.
  const std::string lines[] = {
      head + " 599 002" + std::string(54, ' ') + " 1",
      head + " 599 002" + std::string(55, ' ') + " 1",
      head + " 599 002" + std::string(200, ' ') + " 1",
      head + " 599 002 1" + std::string(54, ' '),
      head + " 599 002 1" + std::string(55, ' '),
  };
  for (const std::string& text : lines) {
    const Text line = text;
    // A failure shows the length of the tail, which is what tells these lines apart.
    EXPECT_EQ(TransmitterOf(line, FindContactFields(line)), '1') << line.size() - head.size();
  }
  // The tail again has 64 bytes, but a long run of blanks is one separator: the digit is the
  // second field after the call and so belongs to the exchange.
  const Text twoFields = head + " 599" + std::string(58, ' ') + " 1";
  EXPECT_EQ(TransmitterOf(twoFields, FindContactFields(twoFields)), std::nullopt);
  for (const auto& row : rows) {
    const Text line = row.line;
    EXPECT_EQ(TransmitterOf(line, FindContactFields(line)), row.id) << row.line;
  }
}

// A multi-two log of two bands and two transmitters.
const std::string kMultiTwo =
    "START-OF-LOG: 3.0\r\n"
    "CONTEST: CQ-WPX-CW\r\n"
    "QSO: 14025 CW 2003-01-01 0000 N0CALL 599 7 N1CALL 599 1 0\r\n"
    "QSO: 21025 CW 2003-01-01 0001 N0CALL 599 8 N2CALL 599 1 1\r\n"
    "QSO: 14030 CW 2003-01-01 0002 N0CALL 599 9 N3CALL 599 1 0\r\n"
    "QSO: 21030 CW 2003-01-01 0003 N0CALL 599 9 N4CALL 599 1 0\r\n"
    "END-OF-LOG:\r\n";

TEST(SerialSeries, shouldNumberEachBandOrEachTransmitterOnItsOwn) {
  TempFolder folder;
  // The serials stand in the order of the lines, each closed by a bar. The bands alternate 20 m,
  // 15 m, 20 m, 15 m, which gives 1, 1, 2, 2; the transmitters are 0, 1, 0, 0, which gives 1, 1,
  // 2, 3. A single series over the whole log reports no ranges.
  const struct {
    const char* name;
    SerialSeries series;
    std::int64_t first;
    const char* serials;
    std::vector<SeriesRange> written;
  } rows[] = {
      {"wholeLog", SerialSeries::kWholeLog, 1, "    1|    2|    3|    4|", {}},
      {"perBand",
       SerialSeries::kPerBand,
       1,
       "    1|    1|    2|    2|",
       {{"20m", 1, 2}, {"15m", 1, 2}}},
      {"perBandFrom100",
       SerialSeries::kPerBand,
       100,
       "  100|  100|  101|  101|",
       {{"20m", 100, 101}, {"15m", 100, 101}}},
      {"perTransmitter",
       SerialSeries::kPerTransmitter,
       1,
       "    1|    1|    2|    3|",
       {{"0", 1, 3}, {"1", 1, 1}}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row starts from the same log, because the rewrite replaces the numbers in the file.
    WriteBytes("log.cbr", kMultiTwo);
    RewriteOptions options;
    options.series = row.series;
    // The first number applies to each series, not just to the one that opens the log: from 100,
    // both bands start at 100.
    options.firstSerial = row.first;
    const LogSummary summary = RewriteLog(Disk(), "log.cbr", options);
    EXPECT_EQ(SerialsAfterTheReport(ReadBytes("log.cbr")), row.serials);
    EXPECT_EQ(summary.seriesWritten, row.written);
    EXPECT_EQ(summary.contactLines, 4);
  }
}

TEST(SerialSeries, shouldRefuseALineThatBelongsToNoSeriesBeforeTheLogIsTouched) {
  TempFolder folder;
  // In both logs the first line is in order and the second is not. A rewrite that checked line by
  // line while writing would already have numbered the first when it met the other.
  const struct {
    const char* name;
    SerialSeries series;
    std::string log;
    const char* message;
  } rows[] = {
      {"frequencyInNoBand", SerialSeries::kPerBand,
       "QSO: 14025 CW 2003-01-01 0000 N0CALL 599 1 N1CALL 599 1 0\r\n"
       "QSO: 10110 CW 2003-01-01 0001 N0CALL 599 2 N2CALL 599 1 0\r\n",
       "Line 2 has the frequency \"10110\", which lies in no band, so nothing was changed"},
      {"noTransmitterId", SerialSeries::kPerTransmitter,
       "QSO: 14025 CW 2003-01-01 0000 N0CALL 599 1 N1CALL 599 1 0\r\n"
       "QSO: 14025 CW 2003-01-01 0001 N0CALL 599 2 N2CALL 599 1\r\n",
       "Line 2 has no transmitter ID (one digit) as its last field, so nothing was changed"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    WriteBytes("log.cbr", row.log);
    RewriteOptions options;
    options.series = row.series;
    const Failure failure = FailureOf([&] { (void)RewriteLog(Disk(), "log.cbr", options); });
    EXPECT_EQ(failure.code, 13);
    EXPECT_EQ(failure.message, row.message);
    EXPECT_TRUE(LogAloneHolding("log.cbr", row.log));
    // A fixed text asks for no series.
    options.mode = ControlGroupMode::cgOther;
    options.fixedText = "KR";
    // The series is still set and the log still holds the line that was refused, yet both contact
    // lines are written. This run changes the file, so it has to follow the check that the refusal
    // left it alone.
    EXPECT_EQ(RewriteLog(Disk(), "log.cbr", options).contactLines, 2);
  }
}

// X-QSO lines: counted always; numbered in their place in the series only when asked, and
// otherwise left as they were (in upper case, as every line).
TEST(SerialSeries, shouldNumberXQsoLinesInTheirPlaceOnlyWhenAsked) {
  TempFolder folder;
  const std::string log =
      "QSO: 14025 CW 2003-01-01 0000 N0CALL 599 7 N1CALL 599 1\r\n"
      "X-QSO: 14025 CW 2003-01-01 0001 N0CALL 599 8 n2call 599 1\r\n"
      "QSO: 21030 CW 2003-01-01 0002 N0CALL 599 9 N3CALL 599 1\r\n";
  WriteBytes("log.cbr", log);
  // With the default options the X-QSO line has its own count and takes no number: the line after
  // it gets 2, which is also the last serial.
  LogSummary left = RewriteLog(Disk(), "log.cbr", RewriteOptions());
  EXPECT_EQ(left.contactLines, 2);
  EXPECT_EQ(left.xQsoLines, 1);
  EXPECT_EQ(left.lastSerial, 2);
  // The pieces shown are five bytes long, so the middle one holds the old group 8 and the start of
  // the next call, which came out in upper case.
  EXPECT_EQ(SerialsAfterTheReport(ReadBytes("log.cbr")), "    1| 8 N2|    2|");
  EXPECT_NE(ReadBytes("log.cbr").find("X-QSO: 14025 CW 2003-01-01 0001 N0CALL 599 8 N2CALL"),
            std::string::npos);

  WriteBytes("log.cbr", log);
  RewriteOptions options;
  options.numberXQsoLines = true;
  // Now the X-QSO line takes 2 and the line after it moves on to 3.
  const LogSummary numbered = RewriteLog(Disk(), "log.cbr", options);
  EXPECT_EQ(numbered.xQsoLines, 1);
  EXPECT_EQ(numbered.lastSerial, 3);
  EXPECT_EQ(SerialsAfterTheReport(ReadBytes("log.cbr")), "    1|    2|    3|");

  WriteBytes("log.cbr", log);
  options.series = SerialSeries::kPerBand;
  // The wish to number X-QSO lines is still set. The one here is on 14025, so it takes the second
  // number of the 20 m series and leaves 15 m to start at 1.
  EXPECT_EQ(RewriteLog(Disk(), "log.cbr", options).seriesWritten,
            (std::vector<SeriesRange>{{"20m", 1, 2}, {"15m", 1, 1}}));
  EXPECT_EQ(SerialsAfterTheReport(ReadBytes("log.cbr")), "    1|    2|    1|");
}

}  // namespace
