// quillbeck-cli's rewrites of real logs, compared byte for byte with the rewrites stored beside
// them (the SOAPBOX time as T): the sample logs as every earlier version rewrote them, and the
// series options on the logs they are for.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/CliRun.h"
#include "tests/support/RewriteFixtures.h"
#include "tests/support/TempFolder.h"

using namespace testing_support;

namespace {

const std::string kSamples = SAMPLE_LOGS_DIR;
const std::string kSeries = SERIES_LOGS_DIR;

struct StoredRow {
  const char* name;
  std::string log;
  std::vector<std::string> options;
  // The stored rewrite; none for a log that is refused and left as it was.
  std::optional<std::string> expected;
};

TEST(CliStored, shouldRewriteEachLogWithTheSeriesOptionsAsStored) {
  const StoredRow rows[] = {
      {"multiTwoPerBand",
       kSamples + "/alechussey-cqwpx_rtty.log",
       {"--serial", "--per", "band"},
       kSeries + "/alechussey-cqwpx_rtty.per-band.expected"},
      {"multiTwoPerTransmitter",
       kSamples + "/alechussey-cqwpx_rtty.log",
       {"--serial", "--per", "transmitter"},
       kSeries + "/alechussey-cqwpx_rtty.per-transmitter.expected"},
      // Its transmitter 1 made its last contact on 15 m: a band's series and a transmitter's
      // part there.
      {"multiTwoAfterABandChangePerBand",
       kSeries + "/alechussey-cqwpx_rtty-qsy.log",
       {"--serial", "--per", "band"},
       kSeries + "/alechussey-cqwpx_rtty-qsy.per-band.expected"},
      {"multiTwoAfterABandChangePerTransmitter",
       kSeries + "/alechussey-cqwpx_rtty-qsy.log",
       {"--serial", "--per", "transmitter"},
       kSeries + "/alechussey-cqwpx_rtty-qsy.per-transmitter.expected"},
      {"restartAfterACrashFromItsLine",
       kSeries + "/afs_phone-restarted.log",
       {"--serial", "--from", "15"},
       kSeries + "/afs_phone-restarted.from-15.expected"},
      {"xQsoLinesLeft",
       kSeries + "/afs_phone-x-qso.log",
       {"--serial"},
       kSeries + "/afs_phone-x-qso.expected"},
      {"xQsoLinesNumbered",
       kSeries + "/afs_phone-x-qso.log",
       {"--serial", "--x-qso"},
       kSeries + "/afs_phone-x-qso.x-qso.expected"},
      {"cqWwRefused", kSamples + "/alechussey-cqww.log", {"--serial"}, std::nullopt},
      {"cqWwTakenWithAnyContest",
       kSamples + "/alechussey-cqww.log",
       {"--serial", "--any-contest"},
       kSamples + "/alechussey-cqww.expected"},
  };
  for (const StoredRow& row : rows) {
    SCOPED_TRACE(row.name);
    TempFolder folder;
    const std::string log = ReadBytes(row.log);
    WriteBytes("log.cbr", log);
    std::vector<std::string> arguments = row.options;
    arguments.push_back("log.cbr");
    const CliRun run = RunCli(arguments);
    EXPECT_EQ(run.code, row.expected ? 0 : 1) << run.err;
    EXPECT_EQ(WithTimeAsT(ReadBytes("log.cbr")), row.expected ? ReadBytes(*row.expected) : log);
    EXPECT_FALSE(Exists("temp.txt"));
  }
}

// Without the new options every sample log comes out as it always has: rewritten with serial
// numbers as stored beside it, Sweepstakes and NAQP (which send no report before the group)
// with a fixed text, the VHF logs refused; the logs of contests that send no serial (CQ WW,
// IARU HF) and those whose contact lines send no series (the QSO parties' places) are refused
// for serials, and rewritten as before with --any-contest.
TEST(CliStored, shouldRewriteTheSampleLogsAsEveryEarlierVersionDid) {
  const std::map<std::string, std::string> refused = {
      {"alechussey-cqww_vhf.log", "Line 20 has no signal report"},
      {"relrod-long_log.log", "Line 23 has no signal report"},
  };
  const std::map<std::string, std::string> contestRefused = {
      {"alechussey-cqww.log", "CQ-WW-SSB sends the CQ zone"},
      {"thxo-GB0WR.log", "IARU-HF sends the ITU zone"},
      {"thxo-I44Z.log", "IARU-HF sends the ITU zone"},
      {"thxo-iaru.log", "IARU-HF sends the ITU zone"},
      {"thxo-badorder.log", "IARU-HF sends the ITU zone"},
      // QSO parties: each sends a report and a place, which a serial number would replace.
      {"thxo-YARC.log", "Every contact line sends \"NY\": a serial number is never the same"},
      {"alechussey-neqp.log", "Every contact line sends \"IL\": a serial number is never the same"},
      {"thxo-LAQP.log",
       "No contact line sends a number after its signal report (the first sends \"BEAU\")"},
  };
  const std::map<std::string, std::string> fixedText = {{"relrod-ARRL-SS-CW.log", "kr"},
                                                        {"alechussey-ncj_naqp.log", "kr"}};
  int rewritten = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kSamples)) {
    if (entry.path().extension() != ".log") continue;
    const std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    TempFolder folder;
    const std::string log = ReadBytes(entry.path().string());
    WriteBytes("log.cbr", log);
    const auto text = fixedText.find(name);
    std::vector<std::string> arguments = text == fixedText.end()
                                             ? std::vector<std::string>{"--serial", "log.cbr"}
                                             : std::vector<std::string>{"--text", "kr", "log.cbr"};
    CliRun run = RunCli(arguments);
    if (const auto refusal = refused.find(name); refusal != refused.end()) {
      EXPECT_EQ(run.code, 1);
      EXPECT_NE(run.err.find(refusal->second), std::string::npos) << run.err;
      EXPECT_EQ(ReadBytes("log.cbr"), log);
      continue;
    }
    if (const auto refusal = contestRefused.find(name); refusal != contestRefused.end()) {
      EXPECT_EQ(run.code, 1);
      EXPECT_NE(run.err.find(refusal->second), std::string::npos) << run.err;
      EXPECT_EQ(ReadBytes("log.cbr"), log);
      arguments.insert(arguments.begin(), "--any-contest");
      run = RunCli(arguments);
    }
    EXPECT_EQ(run.code, 0) << run.err;
    std::filesystem::path stored = entry.path();
    stored.replace_extension(".expected");
    EXPECT_EQ(WithTimeAsT(ReadBytes("log.cbr")), ReadBytes(stored.string()));
    ++rewritten;
  }
  EXPECT_EQ(rewritten, 18);
}

}  // namespace
