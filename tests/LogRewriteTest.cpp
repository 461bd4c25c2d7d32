// The whole-log rewrite on real files: its output, byte for byte, and every way it can fail.
#include "logconv/LogRewrite.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <regex>

#include "logconv/InOutError.h"
#include "logconv/LineFile.h"
#include "tests/RecordingFileSystem.h"
#include "tests/TempFolder.h"

using namespace logconv;
using namespace std::string_literals;
using testing_support::Exists;
using testing_support::LockHolder;
using testing_support::ReadBytes;
using testing_support::TempFolder;
using testing_support::WriteBytes;

namespace {

constexpr auto kSerial = ControlGroupMode::cgSerialNumber;
constexpr auto kOther = ControlGroupMode::cgOther;
// The words before the time take 48 bytes and the time takes 19, so the line without its end is 67
// bytes long. The test of the local time cuts and parses by these two numbers, so a change of
// wording here must change them too.
const std::string kSoapboxPattern =
    "SOAPBOX: Sent control group change by Quillbeck \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d";

// The rewritten bytes with the time of the soapbox line put back as T, so that whole files
// can be compared; fails the test when the line is not of the expected form.
std::string WithTimeAsT(const std::string& bytes) {
  // The upper-case spelling is the line of an earlier run after a later run has upper-cased the
  // whole log. The line end belongs to the pattern, so a soapbox line that does not end in CR LF
  // keeps its time and the comparison fails.
  static const std::regex soapbox(
      "(SOAPBOX: Sent control group change by Quillbeck |"
      "SOAPBOX: SENT CONTROL GROUP CHANGE BY QUILLBECK )"
      "\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\r\n");
  // $1 puts back whichever spelling was matched, so a wrong letter case still shows. All such
  // lines are replaced, which a log rewritten twice needs.
  return std::regex_replace(bytes, soapbox, "$1T\r\n");
}

struct RewriteCase {
  // Becomes part of the test's name through the lambda of the instantiation, so it must be unique
  // in the table and hold only letters, digits and underscores.
  const char* name;
  // A std::string rather than a char pointer, because a log may hold NUL bytes; a literal with one
  // needs the s suffix, or it is cut at the NUL.
  std::string log;
  ControlGroupMode mode;
  std::string fixedText;
  std::string expected;  // T stands for the time of the run
};

// GoogleTest finds this overload by the argument's type and prints the case's name on a failure,
// where it would otherwise dump the bytes of the struct.
void PrintTo(const RewriteCase& c, std::ostream* os) {
  *os << c.name;
}

class RewriteTable : public testing::TestWithParam<RewriteCase> {
 protected:
  TempFolder folder_;
};

// The log is written and read by its bare name but rewritten by its full one, so the test relies
// on folder_ being the current folder. The work file is looked for there as well.
TEST_P(RewriteTable, shouldRewriteTheLogByteForByte) {
  const auto& c = GetParam();
  WriteBytes("log.cbr", c.log);
  ChangeControlGroups(folder_ / "log.cbr", c.mode, c.fixedText);
  EXPECT_EQ(WithTimeAsT(ReadBytes("log.cbr")), c.expected);
  EXPECT_FALSE(Exists("temp.txt"));
}

const std::string kSoapT = "SOAPBOX: Sent control group change by Quillbeck T\r\n";
// The sent group is the eighth word, 001 in both contacts. The received groups, 002 and 017, must
// come through unchanged.
const std::string kQso1 = "QSO: 14000 CW 2003-01-01 0000 N0CALL 599 001 N1CALL 599 002";
const std::string kQso2 = "QSO: 14001 CW 2003-01-01 0001 N0CALL 599 001 N2CALL 599 017";
// The number is right-aligned in five columns straight after the 599: " 001" becomes four blanks
// and a 1, so the line grows by one byte.
const std::string kNew1 = "QSO: 14000 CW 2003-01-01 0000 N0CALL 599    1 N1CALL 599 002\r\n";
const std::string kNew2 = "QSO: 14001 CW 2003-01-01 0001 N0CALL 599    2 N2CALL 599 017\r\n";

// The cases fix the edges of the format. An empty log still yields one line end; without a contact
// no soapbox line is added; CR, LF and CR LF each end a line and come out as CR LF. Ctrl-Z drops
// the rest of its line and all that follows, so the second contact there is never seen. "qso:" is
// upper-cased but takes no number, so the contact after it gets 1. Only ASCII letters change case:
// \xB3 and \xB9 stay as they are.
INSTANTIATE_TEST_SUITE_P(
    Logs, RewriteTable,
    testing::Values(
        RewriteCase{"workedExample",
                    "START-OF-LOG: 3.0\r\nCallsign: n0call\r\n" + kQso1 + "\r\n" + kQso2 +
                        "\r\nEND-OF-LOG:\r\n",
                    kSerial, "",
                    "START-OF-LOG: 3.0\r\nCALLSIGN: N0CALL\r\n" + kSoapT + kNew1 + kNew2 +
                        "END-OF-LOG:\r\n"},
        RewriteCase{"emptyLog", "", kSerial, "", "\r\n"},
        RewriteCase{"noContactLines", "Start-of-log: 3.0\r\nname: \xE6\xF3\r\n", kSerial, "",
                    "START-OF-LOG: 3.0\r\nNAME: \xE6\xF3\r\n"},
        RewriteCase{"emptyLastLineIsKept", "A\r\n\r\n", kSerial, "", "A\r\n\r\n"},
        RewriteCase{"lastLineGetsItsLineEnd", "A\r\n" + kQso1, kSerial, "",
                    "A\r\n" + kSoapT + kNew1},
        RewriteCase{"loneCrBecomesCrLf", "a\r" + kQso1 + "\r" + kQso2 + "\r", kSerial, "",
                    "A\r\n" + kSoapT + kNew1 + kNew2},
        RewriteCase{"unixLineEndsAreLines", "START-OF-LOG: 3.0\n" + kQso1 + "\n" + kQso2 + "\n",
                    kSerial, "", "START-OF-LOG: 3.0\r\n" + kSoapT + kNew1 + kNew2},
        RewriteCase{"ctrlZEndsTheLog",
                    kQso1 +
                        "\r\nEND\x1A"
                        "garbage\r\n" +
                        kQso2,
                    kSerial, "", kSoapT + kNew1 + "END\r\n"},
        RewriteCase{"lowerCaseKeywordIsNoContactLine",
                    "qso: 14000 CW 2003-01-01 0000 N0CALL 599 001 N1CALL 599 002\r\n" + kQso2,
                    kSerial, "",
                    "QSO: 14000 CW 2003-01-01 0000 N0CALL 599 001 N1CALL 599 002\r\n" + kSoapT +
                        "QSO: 14001 CW 2003-01-01 0001 N0CALL 599    1 N2CALL 599 017\r\n"},
        RewriteCase{"oneSoapboxBeforeTheFirstContactOnly",
                    "Soapbox: old\r\n" + kQso1 + "\r\nx\r\n" + kQso2 + "\r\n", kSerial, "",
                    "SOAPBOX: OLD\r\n" + kSoapT + kNew1 + "X\r\n" + kNew2},
        RewriteCase{"fixedTextIsUpperCased", kQso1 + "\r\n" + kQso2, kOther, "kr",
                    kSoapT + "QSO: 14000 CW 2003-01-01 0000 N0CALL 599 KR N1CALL 599 002\r\n" +
                        "QSO: 14001 CW 2003-01-01 0001 N0CALL 599 KR N2CALL 599 017\r\n"},
        RewriteCase{"emptyFixedTextRemovesTheGroup", kQso1, kOther, "",
                    kSoapT + "QSO: 14000 CW 2003-01-01 0000 N0CALL 599 N1CALL 599 002\r\n"},
        RewriteCase{"serialModeIgnoresTheFixedText", kQso1, kSerial, "KR", kSoapT + kNew1},
        RewriteCase{"nationalBytesAndNulsStay", "QSO: 7000 PH 2003-01-01 0000 SP\xA3 59 0\0 x\xB9"s,
                    kOther, "\xB3",
                    kSoapT + "QSO: 7000 PH 2003-01-01 0000 SP\xA3 59 \xB3 X\xB9\r\n"s}),
    [](const auto& info) { return std::string(info.param.name); });

class LogRewriteTest : public testing::Test {
 protected:
  TempFolder folder_;
};

// The log has no other line before its contact, so the soapbox line comes first and can be cut out
// by position.
TEST_F(LogRewriteTest, shouldWriteTheLocalTimeOfTheRunIntoTheSoapboxLine) {
  WriteBytes("log.cbr", kQso1);
  const std::time_t before = std::time(nullptr);
  ChangeControlGroups("log.cbr", kSerial, "");
  const std::time_t after = std::time(nullptr);
  const std::string firstLine = ReadBytes("log.cbr").substr(0, 67);
  ASSERT_TRUE(std::regex_match(firstLine, std::regex(kSoapboxPattern))) << firstLine;
  std::tm when{};
  ASSERT_TRUE(strptime(firstLine.c_str() + 48, "%Y-%m-%d %H:%M:%S", &when));
  // strptime does not work out whether summer time applies. With -1 mktime decides it from the
  // date; the 0 left by the initialiser would put the result an hour off in summer.
  when.tm_isdst = -1;
  const std::time_t written = std::mktime(&when);
  // The line holds whole seconds of local time, so a second of slack is allowed on either side of
  // the run.
  EXPECT_GE(written, before - 1);
  EXPECT_LE(written, after + 1);
}

// The second run upper-cases the first one's soapbox line and adds its own below it, straight
// before the contact. The number starts at 1 again, but the blanks grow: the first run leaves four
// before the 1, and the second puts its five columns in place of one blank and the 1, which makes
// seven.
TEST_F(LogRewriteTest, shouldStartAgainFromOneOnASecondRun) {
  WriteBytes(
      "log.cbr",
      "QSO:  3512 CW 2003-01-01 0000 N0CALL        599 001    N1CALL        599 002    0\r\n");
  ChangeControlGroups("log.cbr", kSerial, "");
  ChangeControlGroups("log.cbr", kSerial, "");
  EXPECT_EQ(WithTimeAsT(ReadBytes("log.cbr")),
            "SOAPBOX: SENT CONTROL GROUP CHANGE BY QUILLBECK T\r\n" + kSoapT +
                "QSO:  3512 CW 2003-01-01 0000 N0CALL        599       1    N1CALL        599 002  "
                "  0\r\n");
}

TEST_F(LogRewriteTest, shouldOverwriteAnExistingWorkFileAndEraseIt) {
  WriteBytes("temp.txt", "somebody's notes");
  WriteBytes("log.cbr", kQso1);
  ChangeControlGroups("log.cbr", kSerial, "");
  EXPECT_FALSE(Exists("temp.txt"));
}

// The long line cannot fit a small fixed buffer, and 10500 contacts take the number from four
// digits to five.
TEST_F(LogRewriteTest, shouldRewriteLogsWithLongLinesAndManyContacts) {
  const std::string longLine(100000, 'z');
  std::string log = longLine + "\n";
  std::string expected = UpperAscii(longLine) + "\r\n" + kSoapT;
  for (int i = 1; i <= 10500; ++i) {
    log += kQso1 + "\n";
    const std::string serial = FormatSerialNumber(i);
    // Up to 9999 the formatted number brings its own leading blank, as in " 9999". From 10000 on
    // it fills all five columns, so the blank after 599 has to be added here.
    expected += "QSO: 14000 CW 2003-01-01 0000 N0CALL 599" + (i < 10000 ? "" : " "s) + serial +
                " N1CALL 599 002\r\n";
  }
  WriteBytes("log.cbr", log);
  ChangeControlGroups("log.cbr", kSerial, "");
  EXPECT_EQ(WithTimeAsT(ReadBytes("log.cbr")), expected);
}

// Every row of the table of failures: where the run stops, the code and message, and what
// the log and the work file hold afterwards.
struct Failure {
  std::int32_t code;
  std::string message;
};

// Catches only EInOutError; another exception goes on to GoogleTest and fails the test there. A
// rewrite that succeeds is recorded as a failure, and the code 0 returned then fails the caller's
// comparisons too.
Failure RunExpectingFailure(const std::string& source, ControlGroupMode mode = kSerial) {
  try {
    ChangeControlGroups(source, mode, "");
  } catch (const EInOutError& error) {
    return {error.ErrorCode(), error.Message()};
  }
  ADD_FAILURE() << "the rewrite did not fail";
  return {0, ""};
}

const std::string kLog = "START-OF-LOG: 3.0\r\n" + kQso1 + "\r\n" + kQso2 + "\r\nEND-OF-LOG:\r\n";
const std::string kRewritten = "START-OF-LOG: 3.0\r\n" + kSoapT + kNew1 + kNew2 + "END-OF-LOG:\r\n";

class RewriteFailure : public testing::Test {
 protected:
  void SetUp() override { WriteBytes("log.cbr", kLog); }
  // Undoes what a test did to the two names before the new run: a read-only log becomes writable,
  // and a work file or a link in its place is removed. unlink does not remove a folder, so a test
  // that made one must do that itself first.
  void ExpectBothClosedAndARunWorks() {
    // A later run can open both files again, so neither is still held.
    ::chmod("log.cbr", 0644);
    ::unlink("temp.txt");
    WriteBytes("log.cbr", kLog);
    ChangeControlGroups("log.cbr", kSerial, "");
    EXPECT_EQ(WithTimeAsT(ReadBytes("log.cbr")), kRewritten);
  }
  TempFolder folder_;
};

// The work file keeps its bytes, which shows that the log is opened before the work file is cut
// short. The inner block ends the lock before the closing run, which needs the log free.
TEST_F(RewriteFailure, step2_logHeldByAnotherProgram) {
  WriteBytes("temp.txt", "kept");
  {
    LockHolder other("log.cbr", /*exclusive=*/true);
    const auto failure = RunExpectingFailure("log.cbr");
    EXPECT_EQ(failure.code, 32);
    EXPECT_EQ(failure.message, "I/O error 32");
  }
  EXPECT_EQ(ReadBytes("log.cbr"), kLog);
  EXPECT_EQ(ReadBytes("temp.txt"), "kept");
  ExpectBothClosedAndARunWorks();
}

TEST_F(RewriteFailure, step2_logNotReadable) {
  WriteBytes("temp.txt", "kept");
  ::chmod("log.cbr", 0200);
  // Run without privileges because root may read and write a file whatever its mode says, and the
  // expected failure would not come.
  const auto outcome = testing_support::RunUnprivileged(
      folder_.Path(), [] { ChangeControlGroups("log.cbr", kSerial, ""); });
  EXPECT_EQ(outcome.code, 5);
  EXPECT_EQ(outcome.message, "File access denied");
  ::chmod("log.cbr", 0644);
  EXPECT_EQ(ReadBytes("log.cbr"), kLog);
  EXPECT_EQ(ReadBytes("temp.txt"), "kept");
}

TEST_F(RewriteFailure, step3_workFileReadOnly) {
  WriteBytes("temp.txt", "kept");
  ::chmod("temp.txt", 0444);
  const auto outcome = testing_support::RunUnprivileged(
      folder_.Path(), [] { ChangeControlGroups("log.cbr", kSerial, ""); });
  EXPECT_EQ(outcome.code, 5);
  EXPECT_EQ(outcome.message, "File access denied");
  EXPECT_EQ(ReadBytes("log.cbr"), kLog);
  EXPECT_EQ(ReadBytes("temp.txt"), "kept");
}

TEST_F(RewriteFailure, step3_currentFolderNotWritable) {
  const auto outcome = testing_support::RunUnprivileged(folder_.Path(), [&] {
    ::chmod(folder_.Path().c_str(), 0500);
    ChangeControlGroups("log.cbr", kSerial, "");
  });
  EXPECT_EQ(outcome.code, 5);
  EXPECT_EQ(ReadBytes("log.cbr"), kLog);
  EXPECT_FALSE(Exists("temp.txt"));
}

// Opening a folder for writing gives EISDIR, which the errno table turns into access denied, so
// the code is 5 as for a read-only file.
TEST_F(RewriteFailure, step3_workFileIsAFolder) {
  ::mkdir("temp.txt", 0700);
  const auto failure = RunExpectingFailure("log.cbr");
  EXPECT_EQ(failure.code, 5);
  EXPECT_EQ(failure.message, "File access denied");
  EXPECT_EQ(ReadBytes("log.cbr"), kLog);
  ::rmdir("temp.txt");
  ExpectBothClosedAndARunWorks();
}

// A shared lock is enough to refuse the opening for writing, and the refusal must come before the
// file is cut short, or "kept" would be gone.
TEST_F(RewriteFailure, step3_workFileHeldByAnotherProgram) {
  WriteBytes("temp.txt", "kept");
  LockHolder other("temp.txt", /*exclusive=*/false);
  const auto failure = RunExpectingFailure("log.cbr");
  EXPECT_EQ(failure.code, 32);
  EXPECT_EQ(ReadBytes("log.cbr"), kLog);
  EXPECT_EQ(ReadBytes("temp.txt"), "kept");
}

// Cutting the work file short would here destroy the log itself. The same file is reached by a
// bare name, a full path, a ./ path and a symbolic link, so comparing names would not be enough to
// notice it.
TEST_F(RewriteFailure, step3_logIsTheWorkFile) {
  WriteBytes("temp.txt", kLog);
  for (const std::string& source : {"temp.txt"s, folder_ / "temp.txt", "./temp.txt"s}) {
    const auto failure = RunExpectingFailure(source);
    EXPECT_EQ(failure.code, 32) << source;
    EXPECT_EQ(failure.message, "I/O error 32");
    EXPECT_EQ(ReadBytes("temp.txt"), kLog) << source;
  }
  ::symlink("temp.txt", "link.cbr");
  EXPECT_EQ(RunExpectingFailure("link.cbr").code, 32);
  EXPECT_EQ(ReadBytes("temp.txt"), kLog);
}

// The work file ends up empty: a source that is not there is reported only after the work file has
// been opened and cut short. The missing name must not be created on the way.
TEST_F(RewriteFailure, step5_sourceNotPresent) {
  ::mkdir("folder.cbr", 0700);
  for (const std::string& source : {"missing.cbr"s, "folder.cbr"s, ""s, "no-folder/x.cbr"s}) {
    WriteBytes("temp.txt", "old");
    const auto failure = RunExpectingFailure(source);
    EXPECT_EQ(failure.code, 104) << source;
    EXPECT_EQ(failure.message, "I/O error 104");
    EXPECT_EQ(ReadBytes("temp.txt"), "") << source;
  }
  EXPECT_FALSE(Exists("missing.cbr"));
  EXPECT_EQ(ReadBytes("log.cbr"), kLog);
  ExpectBothClosedAndARunWorks();
}

// Fifty contacts are 3050 bytes, more than is held back in memory, so a write reaches /dev/full
// while the log is still being read. The log has not been opened for writing by then.
TEST_F(RewriteFailure, step5_diskFullDuringTheFirstPass) {
  std::string bigLog;
  for (int i = 0; i < 50; ++i) bigLog += kQso1 + "\r\n";
  WriteBytes("log.cbr", bigLog);
  ::symlink("/dev/full", "temp.txt");
  const auto failure = RunExpectingFailure("log.cbr");
  EXPECT_EQ(failure.code, 112);
  EXPECT_EQ(failure.message, "I/O error 112");
  EXPECT_EQ(ReadBytes("log.cbr"), bigLog);
  ExpectBothClosedAndARunWorks();
}

// These 32 bytes fit in the buffer, so the first write comes only after the log has been read to
// its end and closed. That write fails, the work file is still closed, and nothing follows: the
// log is never opened for writing.
TEST_F(RewriteFailure, step6_lastBlockOfTheWorkFileCannotBeWritten) {
  const std::string shortLog = "START-OF-LOG: 3.0\r\nEND-OF-LOG:\r\n";  // held until Close
  WriteBytes("log.cbr", shortLog);
  ::symlink("/dev/full", "temp.txt");
  testing_support::RecordingFileSystem recorder;
  ScopedFileSystem scoped(recorder);
  const auto failure = RunExpectingFailure("log.cbr");
  EXPECT_EQ(failure.code, 112);
  EXPECT_EQ(ReadBytes("log.cbr"), shortLog);
  const std::vector<std::string> tail(recorder.calls.end() - 3, recorder.calls.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"Close log.cbr", "Write temp.txt", "Close temp.txt"}));
}

// The work file vanishes just before it is opened again for reading. The log stays whole because
// that opening comes before the log is cut short.
TEST_F(RewriteFailure, step7_workFileRemovedMeanwhile) {
  testing_support::RecordingFileSystem recorder;
  recorder.Before("OpenRead temp.txt", 1, [] { ::unlink("temp.txt"); });
  ScopedFileSystem scoped(recorder);
  const auto failure = RunExpectingFailure("log.cbr");
  EXPECT_EQ(failure.code, 2);
  EXPECT_EQ(failure.message, "File not found");
  EXPECT_EQ(ReadBytes("log.cbr"), kLog);
}

// Mode 0444 lets the first pass read the log, so the failure comes only when it is opened for
// writing. The work file then stays behind with the complete new log.
TEST_F(RewriteFailure, step7_logReadOnly) {
  ::chmod("log.cbr", 0444);
  const auto outcome = testing_support::RunUnprivileged(
      folder_.Path(), [] { ChangeControlGroups("log.cbr", kSerial, ""); });
  EXPECT_EQ(outcome.code, 5);
  EXPECT_EQ(outcome.message, "File access denied");
  EXPECT_EQ(ReadBytes("log.cbr"), kLog);
  EXPECT_EQ(WithTimeAsT(ReadBytes("temp.txt")), kRewritten);
}

// A shared lock lets the first pass read the log but not the second open it for writing, unlike
// the exclusive lock of step 2, which stops the run at once.
TEST_F(RewriteFailure, step7_logHeldByAnotherReader) {
  LockHolder other("log.cbr", /*exclusive=*/false);
  const auto failure = RunExpectingFailure("log.cbr");
  EXPECT_EQ(failure.code, 32);
  EXPECT_EQ(ReadBytes("log.cbr"), kLog);
  EXPECT_EQ(WithTimeAsT(ReadBytes("temp.txt")), kRewritten);
}

// A disk that fills up between the two passes cannot be had on demand, so the file layer is
// told to fail the first write to the log as a full disk would.
TEST_F(RewriteFailure, step8_writeErrorWhileTheLogIsRefilled) {
  std::string bigLog;
  for (int i = 0; i < 10; ++i) bigLog += kQso1 + "\r\n";
  WriteBytes("log.cbr", bigLog);
  testing_support::RecordingFileSystem recorder;
  // The 2 picks the second write: the first block of 128 bytes reaches the log and the next one
  // fails. The new log is 689 bytes, a soapbox line of 69 and ten contacts of 62, so a second
  // write is certain to come.
  recorder.Fail("Write log.cbr", 2, 112);
  ScopedFileSystem scoped(recorder);
  const auto failure = RunExpectingFailure("log.cbr");
  EXPECT_EQ(failure.code, 112);
  const std::string work = ReadBytes("temp.txt");
  EXPECT_EQ(ReadBytes("log.cbr"), work.substr(0, 128));  // only the part written so far
  // Ten contacts and the soapbox line: the work file is complete although the log is not.
  EXPECT_EQ(std::count(work.begin(), work.end(), '\n'), 11);
}

// Erasing a name needs write permission on its folder, not on the file. The folder is closed to
// writing only just before the erasing, since the work file could not have been created in it
// otherwise. The error is reported although the log is already complete.
TEST_F(RewriteFailure, step10_workFileCannotBeErased) {
  const auto outcome = testing_support::RunUnprivileged(folder_.Path(), [&] {
    testing_support::RecordingFileSystem recorder;
    const std::string folder = folder_.Path();
    recorder.Before("Erase temp.txt", 1, [folder] { ::chmod(folder.c_str(), 0500); });
    ScopedFileSystem scoped(recorder);
    ChangeControlGroups("log.cbr", kSerial, "");
  });
  EXPECT_EQ(outcome.code, 5);
  EXPECT_EQ(outcome.message, "File access denied");
  EXPECT_EQ(WithTimeAsT(ReadBytes("log.cbr")), kRewritten);
  EXPECT_EQ(ReadBytes("temp.txt"), ReadBytes("log.cbr"));
}

// The log is truncated only once the work file is on the disk, and the work file is erased
// only once the log is, so a power cut at any moment leaves one complete copy.
TEST_F(LogRewriteTest, shouldFlushEachFileToTheDiskBeforeTheNextStepRelies) {
  WriteBytes("log.cbr", kLog);
  testing_support::RecordingFileSystem recorder;
  {
    ScopedFileSystem scoped(recorder);
    ChangeControlGroups("log.cbr", kSerial, "");
  }
  std::vector<std::string> steps;
  for (const auto& call : recorder.calls) {
    // How many reads and writes there are depends on the size of the buffer, so they are left out.
    // Only names that begin with Read or Write go; OpenRead and OpenWrite stay.
    if (call.rfind("Read", 0) != 0 && call.rfind("Write", 0) != 0) steps.push_back(call);
  }
  // Two orders matter most: "Flush temp.txt" before "OpenWrite log.cbr", which cuts the log short,
  // and "Flush log.cbr" before "Erase temp.txt". The work file is also opened for reading before
  // the log is touched, so a failure there costs nothing.
  const std::vector<std::string> expected = {
      "IsPresent log.cbr", "OpenRead log.cbr", "OpenWrite temp.txt", "Close log.cbr",
      "Flush temp.txt",    "Close temp.txt",   "OpenRead temp.txt",  "OpenWrite log.cbr",
      "Flush log.cbr",     "Close log.cbr",    "Close temp.txt",     "Erase temp.txt"};
  EXPECT_EQ(steps, expected);
}

TEST_F(LogRewriteTest, shouldReportAFailedFlushAndLeaveTheLogAlone) {
  WriteBytes("log.cbr", kLog);
  testing_support::RecordingFileSystem recorder;
  recorder.Fail("Flush temp.txt", 1, 1117);
  ScopedFileSystem scoped(recorder);
  const auto failure = RunExpectingFailure("log.cbr");
  EXPECT_EQ(failure.code, 1117);
  EXPECT_EQ(failure.message, "I/O error 1117");
  EXPECT_EQ(ReadBytes("log.cbr"), kLog);
  // Unchanged bytes alone could also come from a log that was cut short and refilled; the count
  // shows that it was never opened for writing.
  EXPECT_EQ(std::count(recorder.calls.begin(), recorder.calls.end(), "OpenWrite log.cbr"), 0);
}

}  // namespace
