// quillbeck-cli and the serial series of a log: a series per band or per transmitter, X-QSO
// lines, a run from a line on, and the serial story a check tells.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/CliRun.h"
#include "tests/support/RewriteFixtures.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UsageErrors.h"

using namespace testing_support;

namespace {

// A multi-two log whose rules give each band its own series.
const std::string kMultiTwo =
    "START-OF-LOG: 3.0\r\n"
    "QSO: 14025 CW 2003-01-01 0000 N0CALL 599 7 N1CALL 599 1 0\r\n"
    "QSO: 21025 CW 2003-01-01 0001 N0CALL 599 8 N2CALL 599 1 1\r\n"
    "QSO: 14030 CW 2003-01-01 0002 N0CALL 599 9 N3CALL 599 1 0\r\n"
    "END-OF-LOG:\r\n";

// Band comes from the frequency and transmitter from the last column of the contact line. 14025
// and 14030 are both 20m, so that series counts 1, 2 while the lone 21025 line starts its own at
// 1. The last columns 0, 1, 0 split the same three lines the same way, so both readings give 1 to
// 2 and 1.
TEST(CliSeries, shouldSayTheSeriesWrittenPerBandAndPerTransmitter) {
  TempFolder folder;
  WriteBytes("m2.log", kMultiTwo);
  // The value of --per stands here as an argument of its own; the check below joins it with an
  // equals sign, so the two calls cover both spellings.
  const CliRun band = RunCli({"--serial", "--per", "band", "m2.log"});
  EXPECT_EQ(band.code, 0) << band.err;
  EXPECT_EQ(band.out,
            "m2.log: All sent control groups changed! (3 contact lines, serials 20m 1 to 2, 15m "
            "1)\n");
  // The run above rewrote m2.log, so the original bytes go back first. Without this the comparison
  // with kMultiTwo at the end would fail whatever the check did.
  WriteBytes("m2.log", kMultiTwo);
  const CliRun check = RunCli({"--check", "--serial", "--per=transmitter", "m2.log"});
  EXPECT_EQ(check.code, 0) << check.err;
  EXPECT_NE(check.out.find("--serial would write transmitter 0 1 to 2, transmitter 1 1\n"),
            std::string::npos)
      << check.out;
  // A check only tells what a run would write: the log must still hold its old serials 7, 8 and 9
  // byte for byte.
  EXPECT_EQ(ReadBytes("m2.log"), kMultiTwo);
}

// The X-QSO line stands between two contact lines, so counting it shows in the numbers after it.
// Left out, the contact lines get 1 and 2; taken in with --x-qso, it gets 2 and the last contact
// line moves on to 3.
TEST(CliSeries, shouldCountXQsoLinesAndNumberThemWithXQso) {
  TempFolder folder;
  // The log has no header and no END-OF-LOG line, and is taken all the same. All three lines are
  // on one band and close in time, so nothing but the X-QSO tag sets the middle one apart.
  const std::string log =
      "QSO: 14025 CW 2003-01-01 0000 N0CALL 599 7 N1CALL 599 1\r\n"
      "X-QSO: 14025 CW 2003-01-01 0001 N0CALL 599 8 N2CALL 599 1\r\n"
      "QSO: 14030 CW 2003-01-01 0002 N0CALL 599 9 N3CALL 599 1\r\n";
  WriteBytes("x.log", log);
  const CliRun check = RunCli({"--check", "--serial", "x.log"});
  // Comparing rfind from position 0 with 0 asks whether the output begins with this text. The rest
  // of the line, with the tally of old groups, is left open here.
  EXPECT_EQ(check.out.rfind("x.log: 2 contact lines and 1 X-QSO line (left as they are without "
                            "--x-qso); ",
                            0),
            0u)
      << check.out;
  EXPECT_NE(check.out.find("--serial would write 1 to 2"), std::string::npos) << check.out;
  // The check wrote nothing, so this run still reads the log as it was stored above.
  const CliRun run = RunCli({"--serial", "--x-qso", "x.log"});
  EXPECT_EQ(run.out,
            "x.log: All sent control groups changed! (2 contact lines and 1 X-QSO line, serials "
            "1 to 3)\n");
  // The middle line keeps its X-QSO tag and gets the second number of the series. Its old 8
  // followed one space; the new 2 follows four, because a serial is padded on the left when it is
  // written.
  EXPECT_NE(ReadBytes("x.log").find("X-QSO: 14025 CW 2003-01-01 0001 N0CALL 599    2 N2CALL"),
            std::string::npos);
}

// In the second row --per takes the log's name as its value, so the refusal is about the value and
// not about a missing log. In the third the value is a good one, but a fixed text has no series to
// split, so --per is refused for the company it keeps.
TEST(CliSeries, shouldTakePerOnlyAsBandOrTransmitterWithSerialNumbers) {
  ExpectUsageErrors({
      {{"--serial", "--per", "mode", "log.cbr"}, "--per takes band or transmitter"},
      {{"--serial", "--per", "log.cbr"}, "--per takes band or transmitter"},
      {{"--text", "KR", "--per", "band", "log.cbr"}, "--per goes with --serial"},
  });
}

// The lines after the first of a check of each log: the log's serial story.
std::vector<std::string> StoryLines(const std::string& out) {
  // Each line is stored without its line end, so the expected stories can be written as plain
  // strings. From "a\nb\nc\n" the result is "b" and "c".
  std::vector<std::string> lines;
  // The search goes on one past each line end and stops when none is left. Text after the last
  // line end is therefore dropped, and output without a line end gives an empty list.
  for (std::size_t at = 0, end; (end = out.find('\n', at)) != std::string::npos; at = end + 1) {
    lines.push_back(out.substr(at, end - at));
  }
  // The first line is the tally of contact lines and old groups, which other tests compare. The
  // guard is needed because erasing from an empty vector is undefined.
  if (!lines.empty()) lines.erase(lines.begin());
  return lines;
}

// The sample multi-two log of CQ WPX RTTY, whose bands (and transmitters) each ran a series.
TEST(CliStory, shouldTellTheSerialStoryOfARealMultiTwoLog) {
  TempFolder folder;
  WriteBytes("m2.log", ReadBytes(std::string(SAMPLE_LOGS_DIR) + "/alechussey-cqwpx_rtty.log"));
  // Neither option tells the program how the log was numbered, so the check must find the two
  // series in the old serials themselves and name the options that match them.
  CliRun check = RunCli({"--check", "--serial", "m2.log"});
  EXPECT_EQ(check.code, 0) << check.err;
  EXPECT_EQ(StoryLines(check.out),
            (std::vector<std::string>{
                "m2.log: over the whole log the old serials break in 5 places: 3 restarts (line 27 "
                "at 2009-02-14 0007: 6 -> 1; line 34 at 2009-02-14 0010: 10 -> 4; line 36 at "
                "2009-02-14 0013: 11 -> 5), 2 gaps (line 30 at 2009-02-14 0008: 3 -> 7; line 35 "
                "at 2009-02-14 0011: 4 -> 11)",
                "m2.log: they run per band (40m 1 to 11, 20m 1 to 5) and per transmitter "
                "(transmitter 0 1 to 11, transmitter 1 1 to 5): --per band or --per transmitter "
                "keeps them so",
                "m2.log: a run would change 10 of the 16 serials it writes: line 27: 1 -> 7, line "
                "28: 2 -> 8, line 29: 3 -> 9, ...",
            }));
  // With the option that fits, there are no breaks to list and no other option to offer, so the
  // story shrinks to two lines. The 11 serials of 40m and 5 of 20m make the 16 that keep their
  // numbers, though padding still changes the bytes of their lines.
  check = RunCli({"--check", "--serial", "--per", "band", "m2.log"});
  EXPECT_EQ(
      StoryLines(check.out),
      (std::vector<std::string>{"m2.log: the old serials run per band: 40m 1 to 11, 20m 1 to 5",
                                "m2.log: a run would keep the numbers of all 16 serials it "
                                "writes, and 16 lines change their spacing (the group is written "
                                "in five columns)"}));
}

// What keeps a log's numbers as they are, when the run asked for would not.
TEST(CliStory, shouldNameTheOptionsThatKeepTheLogsOwnNumbers) {
  // The text ends right before the sent group, so a row makes a contact line by adding the group,
  // the other call and its report.
  const std::string line = "QSO: 14025 CW 2003-01-01 0000 N0CALL 599 ";
  // Same line a minute later on another band. The minute shows up in the expected stories, where
  // each break is given with its time.
  const std::string kOn15m = "QSO: 21025 CW 2003-01-01 0001 N0CALL 599 ";
  const struct {
    const char* name;
    std::string log;
    std::vector<std::string> options;
    std::vector<std::string> story;
  } rows[] = {
      // Five digits fill the five columns: the bytes stay as they are.
      {"keptByteForByte",
       line + "10000 N1CALL 599 1\n" + line + "10001 N2CALL 599 1\n",
       {"--serial", "--first", "10000"},
       {"log.cbr: the old serials run over the whole log: 10000 to 10001",
        "log.cbr: a run would keep both serials it writes as they are"}},
      {"runsFromTheDefaultFirst",
       line + "1 N1CALL 599 1\n" + line + "2 N2CALL 599 1\n",
       {"--serial", "--first", "5"},
       {"log.cbr: the old serials run over the whole log: 1 to 2",
        "log.cbr: --serial without --first keeps them so",
        "log.cbr: a run would change both serials it writes: line 1: 1 -> 5, line 2: 2 -> 6"}},
      {"runsFromAnotherFirst",
       line + "5 N1CALL 599 1\n" + line + "6 N2CALL 599 1\n",
       {"--serial"},
       {"log.cbr: the old serials run over the whole log: 5 to 6",
        "log.cbr: --first 5 keeps them so",
        "log.cbr: a run would change both serials it writes: line 1: 5 -> 1, line 2: 6 -> 2"}},
      {"runsOverTheLogNotPerBand",
       line + "1 N1CALL 599 1\nQSO: 21025 CW 2003-01-01 0001 N0CALL 599 2 N2CALL 599 1\n" + line +
           "3 N3CALL 599 1\n",
       {"--serial", "--per", "band"},
       {"log.cbr: per band the old serials break in 1 place: 1 gap (line 3 at 2003-01-01 0000: "
        "1 -> 3)",
        "log.cbr: they run over the whole log (1 to 3): --serial without --per keeps them so",
        "log.cbr: a run would change 2 of the 3 serials it writes: line 2: 2 -> 1, line 3: 3 -> "
        "2"}},
      {"anXQsoLineHoldsTheMissingNumber",
       line + "1 N1CALL 599 1\nX-" + line + "2 N2CALL 599 1\n" + line + "3 N3CALL 599 1\n",
       {"--serial"},
       {"log.cbr: over the whole log the old serials break in 1 place: 1 gap (line 3 at "
        "2003-01-01 0000: 1 -> 3)",
        "log.cbr: they run with the X-QSO lines over the whole log (1 to 3): --x-qso keeps them "
        "so",
        "log.cbr: a run would change 1 of the 2 serials it writes: line 3: 3 -> 2"}},
      {"oneRestart",
       line + "1 N1CALL 599 1\n" + line + "2 N2CALL 599 1\n" + line + "1 N3CALL 599 1\n",
       {"--serial"},
       {"log.cbr: over the whole log the old serials break in 1 place: 1 restart (line 3 at "
        "2003-01-01 0000: 2 -> 1)",
        "log.cbr: if only the log began again at line 3 and the numbers sent went on, --from 3 "
        "goes on from 3 there",
        "log.cbr: a run would change 1 of the 3 serials it writes: line 3: 1 -> 3"}},
      // A restart where the band changes is a second band's series or a logger that began
      // again: both are named, the header's transmitters saying which first.
      {"restartOnABandChange",
       line + "1 N1CALL 599 1\n" + line + "2 N2CALL 599 1\n" + kOn15m + "1 N3CALL 599 1\n",
       {"--serial"},
       {"log.cbr: over the whole log the old serials break in 1 place: 1 restart (line 3 at "
        "2003-01-01 0001: 2 -> 1)",
        "log.cbr: they run per band (20m 1 to 2, 15m 1): --per band keeps them so",
        "log.cbr: if only the log began again at line 3 and the numbers sent went on, --from 3 "
        "goes on from 3 there",
        "log.cbr: a run would change 1 of the 3 serials it writes: line 3: 1 -> 3"}},
      {"restartOnABandChangeOfOneTransmitter",
       "CATEGORY-TRANSMITTER: ONE\n" + line + "1 N1CALL 599 1\n" + line + "2 N2CALL 599 1\n" +
           kOn15m + "1 N3CALL 599 1\n",
       {"--serial"},
       {"log.cbr: over the whole log the old serials break in 1 place: 1 restart (line 4 at "
        "2003-01-01 0001: 2 -> 1)",
        "log.cbr: if only the log began again at line 4 and the numbers sent went on, --from 4 "
        "goes on from 3 there",
        "log.cbr: they run per band (20m 1 to 2, 15m 1): --per band keeps them so",
        "log.cbr: a run would change 1 of the 3 serials it writes: line 4: 1 -> 3"}},
      {"restartOnABandChangeOfTwoTransmitters",
       "CATEGORY-TRANSMITTER: TWO\n" + line + "1 N1CALL 599 1\n" + line + "2 N2CALL 599 1\n" +
           kOn15m + "1 N3CALL 599 1\n",
       {"--serial"},
       {"log.cbr: over the whole log the old serials break in 1 place: 1 restart (line 4 at "
        "2003-01-01 0001: 2 -> 1)",
        "log.cbr: they run per band (20m 1 to 2, 15m 1): --per band keeps them so",
        "log.cbr: if only the log began again at line 4 and the numbers sent went on, --from 4 "
        "goes on from 3 there",
        "log.cbr: a run would change 1 of the 3 serials it writes: line 4: 1 -> 3"}},
      // Per band they hold together but for a gap (a number the logger skipped): the reading
      // that fits best is named with what each run would change.
      {"perBandButForAGap",
       "CATEGORY-TRANSMITTER: TWO\n" + line + "1 N1CALL 599 1\n" + kOn15m + "1 N2CALL 599 1\n" +
           line + "2 N3CALL 599 1\n" + kOn15m + "2 N4CALL 599 1\n" + line + "4 N5CALL 599 1\n" +
           kOn15m + "3 N6CALL 599 1\n",
       {"--serial"},
       {"log.cbr: over the whole log the old serials break in 4 places: 1 restart (line 7 at "
        "2003-01-01 0001: 4 -> 3), 2 repeated numbers (line 3 at 2003-01-01 0001: 1 again; line 5 "
        "at 2003-01-01 0001: 2 again), 1 gap (line 6 at 2003-01-01 0000: 2 -> 4)",
        "log.cbr: per band they run but for 1 gap (line 6 at 2003-01-01 0000: 2 -> 4); a run "
        "with --per band would change 1 of 6 serials, the plain --serial 5",
        "log.cbr: a run would change 5 of the 6 serials it writes: line 3: 1 -> 2, line 4: 2 -> "
        "3, line 5: 2 -> 4, ..."}},
      // One number on each band is no series that runs: the zone of a CQ WW log.
      {"oneNumberPerBand",
       line + "05 N1CALL 599 1\nQSO: 21025 CW 2003-01-01 0001 N0CALL 599 05 N2CALL 599 1\n",
       {"--serial"},
       {"log.cbr: over the whole log the old serials break in 1 place: 1 repeated number (line 2 "
        "at 2003-01-01 0001: 05 again)",
        "log.cbr: a run would change both serials it writes: line 1: 5 -> 1, line 2: 5 -> 2"}},
      // Refused without --any-contest: a log that sent no series.
      {"noNumberAtAll",
       line + "KR N1CALL 599 1\n",
       {"--serial", "--any-contest"},
       {"log.cbr: no seventh field holds a serial number",
        "log.cbr: a run would change the one serial it writes: line 1: KR -> 1"}},
  };
  for (const auto& row : rows) {
    // All rows share the same expectations below, so a failure needs the row's name to tell which
    // log it came from.
    SCOPED_TRACE(row.name);
    // A new folder for each row, which also becomes the current one, lets every row use the plain
    // name log.cbr that the stories quote.
    TempFolder folder;
    WriteBytes("log.cbr", row.log);
    std::vector<std::string> arguments = {"--check"};
    arguments.insert(arguments.end(), row.options.begin(), row.options.end());
    arguments.push_back("log.cbr");
    const CliRun check = RunCli(arguments);
    // Breaks in the old serials are news, not errors: a check that finds them still ends with 0.
    EXPECT_EQ(check.code, 0) << check.err;
    // The whole list is compared, so an extra hint fails as much as a missing one, and so does a
    // change in their order. The restart rows rely on this: they differ in which of --per band and
    // --from is named first.
    EXPECT_EQ(StoryLines(check.out), row.story);
    EXPECT_EQ(ReadBytes("log.cbr"), row.log);
  }
}

// The restart the story finds is put right by --from; the report says which lines it changed.
TEST(CliStory, shouldPutARestartRightFromItsLine) {
  TempFolder folder;
  WriteBytes("log.cbr", ReadBytes(std::string(SERIES_LOGS_DIR) + "/afs_phone-restarted.log"));
  const CliRun run = RunCli({"--serial", "--from", "15", "log.cbr"});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out,
            "log.cbr: All sent control groups changed! (7 contact lines, 4 of them from line 15 "
            "on, serials 4 to 7)\n");
  const CliRun check = RunCli({"--check", "--serial", "log.cbr"});
  // The four lines just rewritten are among the seven whose spacing would change: a further run
  // pads their groups again, even where the number stays the same.
  EXPECT_EQ(StoryLines(check.out),
            (std::vector<std::string>{"log.cbr: the old serials run over the whole log: 1 to 7",
                                      "log.cbr: a run would keep the numbers of all 7 serials it "
                                      "writes, and 7 lines change their spacing (the group is "
                                      "written in five columns)"}));
  // A text says none.
  EXPECT_EQ(StoryLines(RunCli({"--check", "--text", "kr", "log.cbr"}).out),
            std::vector<std::string>());
}

// --from with --first: the lines from LINE on are numbered from N, not from the log's own
// number before LINE; the lines before keep theirs.
TEST(CliStory, shouldNumberFromTheFirstGivenWhenFromAndFirstComeTogether) {
  TempFolder folder;
  const std::string log = ReadBytes(std::string(SERIES_LOGS_DIR) + "/afs_phone-restarted.log");
  WriteBytes("log.cbr", log);
  // The same log and line as in the test above, where the serials went on from 4. With --first 100
  // the four lines get 100 to 103 instead.
  const CliRun run = RunCli({"--serial", "--from", "15", "--first", "100", "log.cbr"});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out,
            "log.cbr: All sent control groups changed! (7 contact lines, 4 of them from line 15 "
            "on, serials 100 to 103)\n");
  const std::string rewritten = ReadBytes("log.cbr");
  EXPECT_NE(rewritten.find("G9HOG         59  003    G0MTN"), std::string::npos);
  EXPECT_NE(rewritten.find("G9HOG         59   100    G3UFY"), std::string::npos) << rewritten;
  EXPECT_NE(rewritten.find("G9HOG         59   103    G4VXE"), std::string::npos);
}

// Series that begin at different numbers (20 m from 1, 15 m from 5) run, but no one --first
// keeps them so: no line of the story may offer one.
TEST(CliStory, shouldOfferNoFirstForSeriesThatBeginAtDifferentNumbers) {
  TempFolder folder;
  // In the order of the log the serials are 1, 5, 2, 6. Per band that is 1 to 2 on 20m and 5 to 6
  // on 15m, each without a break. One --first sets the start of every series, so 1 would renumber
  // 15m and 5 would renumber 20m.
  WriteBytes("log.cbr",
             "START-OF-LOG: 3.0\r\n"
             "QSO: 14025 CW 2003-01-01 0000 N0CALL 599 1 N1CALL 599 1\r\n"
             "QSO: 21025 CW 2003-01-01 0001 N0CALL 599 5 N2CALL 599 1\r\n"
             "QSO: 14030 CW 2003-01-01 0002 N0CALL 599 2 N3CALL 599 1\r\n"
             "QSO: 21030 CW 2003-01-01 0003 N0CALL 599 6 N4CALL 599 1\r\n"
             "END-OF-LOG:\r\n");
  // The hint could come up by either way: when the plain check finds that the serials run per
  // band, and when --per band is already given and only the starting numbers differ.
  for (const std::vector<std::string>& options :
       {std::vector<std::string>{"--serial"},
        std::vector<std::string>{"--serial", "--per", "band"}}) {
    std::vector<std::string> arguments = {"--check"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.push_back("log.cbr");
    const CliRun check = RunCli(arguments);
    EXPECT_EQ(check.code, 0) << check.err;
    // The whole output is searched, not just the story, and --first is not among the options
    // given, so finding it anywhere would mean it was offered.
    EXPECT_EQ(check.out.find("--first"), std::string::npos) << check.out;
  }
}

// The X-QSO lines' groups are no contact line's: the tally of what the seventh fields hold
// counts the contact lines alone.
TEST(CliStory, shouldTallyTheContactLinesGroupsWithoutTheXQsoLines) {
  TempFolder folder;
  // The X-QSO groups lie far above the others, so counting them would show: four different values
  // up to "999" instead of two up to "002".
  WriteBytes("log.cbr",
             "START-OF-LOG: 3.0\r\n"
             "QSO: 14025 CW 2003-01-01 0000 N0CALL 599 001 N1CALL 599 1\r\n"
             "X-QSO: 14025 CW 2003-01-01 0001 N0CALL 599 999 N2CALL 599 1\r\n"
             "X-QSO: 14025 CW 2003-01-01 0001 N0CALL 599 998 N2CALL 599 1\r\n"
             "QSO: 14030 CW 2003-01-01 0002 N0CALL 599 002 N3CALL 599 1\r\n"
             "END-OF-LOG:\r\n");
  const CliRun check = RunCli({"--check", "--serial", "log.cbr"});
  EXPECT_EQ(check.code, 0) << check.err;
  // This is the line StoryLines drops, so it is cut out here up to the first line end. The old
  // groups are quoted as they stand in the log, with their zeros, while the numbers to be written
  // are given plain.
  EXPECT_EQ(check.out.substr(0, check.out.find('\n')),
            "log.cbr: 2 contact lines and 2 X-QSO lines (left as they are without --x-qso); the "
            "seventh field now holds 2 different values, \"001\" to \"002\"; --serial would "
            "write 1 to 2");
}

// Lines count from 1, so 0 is refused, and so is 12a, which must not pass as 12 for its leading
// digits. A --from at the end of the command line gets the same words, before the missing log is
// spoken of. With --finish even a good line number is refused, since that option takes nothing but
// logs.
TEST(CliStory, shouldTakeFromOnlyAsALineNumberAndNotWithFinish) {
  ExpectUsageErrors({
      {{"--serial", "--from", "0", "log.cbr"},
       "--from needs the number of a line of the log, 1 or more"},
      {{"--serial", "--from=12a", "log.cbr"},
       "--from needs the number of a line of the log, 1 or more"},
      {{"--serial", "--from"}, "--from needs the number of a line of the log, 1 or more"},
      {{"--finish", "--from", "3", "log.cbr"},
       "--finish takes only logs: it completes what the stopped run began"},
  });
}

}  // namespace
