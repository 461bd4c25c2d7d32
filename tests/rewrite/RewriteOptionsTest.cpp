// What quillbeck-cli asks of the rewrite beyond the window: a first serial number, a summary of
// what was done, a check that touches nothing, a backup of the old log, and a wait for the
// work file while another run holds it.
#include <gtest/gtest.h>

#include <filesystem>

#ifndef _WIN32
#include <unistd.h>
#endif

#include <functional>

#include "logconv/rewrite/LogRewrite.h"
#include "tests/support/Disk.h"
#include "tests/support/ExpectFailure.h"
#include "tests/support/FolderSnapshot.h"
#include "tests/support/LogAlone.h"
#include "tests/support/OtherProgram.h"
#include "tests/support/RecordingFileSystem.h"
#include "tests/support/RewriteFixtures.h"
#include "tests/support/TestClock.h"

using namespace logconv;
using namespace testing_support;

namespace {

class RewriteOptionsTest : public RewriteFailure {
 protected:
  static RewriteOptions Serials(std::int64_t first = 1) {
    RewriteOptions options;
    options.firstSerial = first;
    options.blockSize = 64 * 1024;
    return options;
  }
  static RewriteOptions Text(const std::string& text) {
    RewriteOptions options;
    options.mode = kOther;
    options.fixedText = text;
    return options;
  }
};

// Serial numbers from any start, in five columns and whole beyond them.
TEST_F(RewriteOptionsTest, shouldNumberFromTheFirstSerialAskedFor) {
  struct Row {
    std::int64_t first;
    const char* firstGroup;
    const char* secondGroup;
  };
  const Row rows[] = {{1, "    1", "    2"},
                      {1418, " 1418", " 1419"},
                      {99999, "99999", " 100000"},
                      {999999999, " 999999999", " 1000000000"}};
  for (const auto& row : rows) {
    WriteBytes("log.cbr", kLog);
    const LogSummary summary = RewriteLog(Disk(), "log.cbr", Serials(row.first));
    EXPECT_EQ(summary.contactLines, 2);
    EXPECT_EQ(summary.firstSerial, row.first);
    EXPECT_EQ(summary.lastSerial, row.first + 1);
    const std::string log = ReadBytes("log.cbr");
    EXPECT_NE(log.find(std::string("N0CALL 599") + (row.firstGroup[0] == ' ' ? "" : " ") +
                       row.firstGroup + " N1CALL"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find(std::string("N0CALL 599") + (row.secondGroup[0] == ' ' ? "" : " ") +
                       row.secondGroup + " N2CALL"),
              std::string::npos)
        << log;
  }
}

TEST_F(RewriteOptionsTest, shouldSayHowManyContactLinesItRewrote) {
  WriteBytes("log.cbr", "START-OF-LOG: 3.0\r\n" + LogOfContacts(1417) + "END-OF-LOG:\r\n");
  const LogSummary serials = RewriteLog(Disk(), "log.cbr", Serials());
  EXPECT_EQ(serials.contactLines, 1417);
  EXPECT_EQ(serials.firstSerial, 1);
  EXPECT_EQ(serials.lastSerial, 1417);
  const LogSummary text = RewriteLog(Disk(), "log.cbr", Text("kr"));
  EXPECT_EQ(text.contactLines, 1417);
  EXPECT_EQ(text.lastSerial, 0);
}

// A check reads the log as the first pass does and touches nothing: no work file, not even
// an empty one, and the log's bytes and times as they were. What it asks of the disk beside
// reading is what a run will ask: that a file can be made beside the log (one of its own,
// taken away at once) and that the log opens for writing; it writes nothing into either, and
// flushes neither.
TEST_F(RewriteOptionsTest, shouldCheckALogWithoutTouchingAnything) {
  std::string log = "START-OF-LOG: 3.0\r\n";
  for (int i = 0; i < 3; ++i) log += kQso1 + "\r\n";  // group 001
  log += "QSO: 14000 CW 2003-01-01 0000 N0CALL 599 33 N1CALL 599 002\r\n";
  log += "QSO: 14000 CW 2003-01-01 0000 N0CALL 599 33 N1CALL 599 002\r\n";
  log += "QSO: 14000 CW 2003-01-01 0000 N0CALL 599 7 N1CALL 599 002\r\n";
  WriteBytes("log.cbr", log);
  RecordingFileSystem recorder;
  const FolderSnapshot before(".");
  const auto identityOfTheLog = [] {
    LineFile file(Disk());
    file.Bind("log.cbr");
    file.OpenRead();
    return file.Identity();
  };
  const FileIdentity identity = identityOfTheLog();
  LogSummary summary;
  { summary = CheckLog(recorder, "log.cbr", Serials(10)); }
  EXPECT_EQ(FolderSnapshot("."), before);
  for (const std::string& call : recorder.calls) {
    EXPECT_TRUE(call.rfind("OpenPeek ", 0) == 0 || call.rfind("Read", 0) == 0 ||
                call.rfind("Close", 0) == 0 || call.rfind("Identify", 0) == 0 ||
                call.rfind("LookUp", 0) == 0 || call.rfind("LookAtEntry", 0) == 0 ||
                call.rfind("NamesBeginningWith", 0) == 0 || call == "OpenRewrite log.cbr" ||
                call == "OpenWriteFresh temp.txt.quillbeck-check" ||
                call == "Erase temp.txt.quillbeck-check" ||
                call == "Names temp.txt.quillbeck-check")
        << call;
  }
  EXPECT_EQ(std::count(recorder.calls.begin(), recorder.calls.end(), "OpenRewrite log.cbr"), 1);
  EXPECT_EQ(identityOfTheLog(), identity);
  EXPECT_EQ(summary.contactLines, 6);
  EXPECT_EQ(summary.firstSerial, 10);
  EXPECT_EQ(summary.lastSerial, 15);
  EXPECT_EQ(summary.differentGroups, 3);
  EXPECT_FALSE(summary.moreGroupsThanCounted);
  EXPECT_EQ(summary.firstGroup, "001");
  EXPECT_EQ(summary.lastGroup, "7");
  const std::vector<std::pair<std::string, std::int64_t>> commonest = {
      {"001", 3}, {"33", 2}, {"7", 1}};
  EXPECT_EQ(summary.commonestGroups, commonest);
}

// A check holds nothing that a run could meet: a run of the same log in the middle of a check's
// reading is not refused for it, and the check says what it saw.
TEST_F(RewriteOptionsTest, shouldLetARunGoOnBesideACheck) {
  WriteBytes("log.cbr", "START-OF-LOG: 3.0\r\n" + LogOfContacts(40) + "END-OF-LOG:\r\n");
  RecordingFileSystem recorder;
  recorder.Before("Read log.cbr", 2, [] { ChangeControlGroups(Disk(), "log.cbr", kSerial, ""); });
  RewriteOptions options = Serials(1);
  options.blockSize = 16;
  (void)CheckLog(recorder, "log.cbr", options);
  EXPECT_NE(ReadBytes("log.cbr").find("SOAPBOX:"), std::string::npos);
  EXPECT_FALSE(Exists("temp.txt"));
}

// What a check refuses, the run refuses: the same code and the same words.
TEST_F(RewriteOptionsTest, shouldRefuseInACheckWhatARunRefuses) {
  const std::string vhf = "START-OF-LOG: 3.0\r\n" + kVhfLine + "\r\n";
  for (const std::string& log : {vhf, std::string("Dear Sir,\r\n")}) {
    WriteBytes("log.cbr", log);
    const Failure checked = FailureOf([] { (void)CheckLog(Disk(), "log.cbr", Serials()); });
    EXPECT_FALSE(Exists("temp.txt"));
    const Failure run = RunExpectingFailure(Disk(), "log.cbr");
    EXPECT_EQ(checked.code, run.code);
    EXPECT_EQ(checked.message, run.message);
    EXPECT_EQ(ReadBytes("log.cbr"), log);
  }
  RemoveFile("log.cbr");
  EXPECT_EQ(FailureOf([] { (void)CheckLog(Disk(), "log.cbr", Serials()); }).code, 104);
  EXPECT_FALSE(Exists("temp.txt"));
}

// A first serial out of range would be written as no number ("-1", "0"): refused by the
// rewrite itself, whoever asks, before anything is touched.
TEST_F(RewriteOptionsTest, shouldRefuseAFirstSerialOutOfRange) {
  for (const std::int64_t first : {std::int64_t{0}, std::int64_t{-5}, kLargestFirstSerial + 1}) {
    SCOPED_TRACE(first);
    const FolderSnapshot before(".");
    for (const auto& operation : std::vector<std::function<void()>>{
             [first] { (void)RewriteLog(Disk(), "log.cbr", Serials(first)); },
             [first] { (void)CheckLog(Disk(), "log.cbr", Serials(first)); }}) {
      const Failure failure = FailureOf(operation);
      EXPECT_EQ(failure.code, 87);
      EXPECT_EQ(failure.message, kFirstSerialOutOfRangeMessage);
    }
    EXPECT_EQ(FolderSnapshot("."), before);
  }
}

// A log that Quillbeck rewrote before says so, with the time its line gives, in whichever case
// that line stands now.
TEST_F(RewriteOptionsTest, shouldTellALogThatQuillbeckRewroteBefore) {
  EXPECT_EQ(CheckLog(Disk(), "log.cbr", Serials()).earlierRun, "");
  for (const char* line : {"SOAPBOX: Sent control group change by Quillbeck 2003-11-30 18:00:05",
                           "SOAPBOX: SENT CONTROL GROUP CHANGE BY QUILLBECK 2003-11-30 18:00:05"}) {
    WriteBytes("log.cbr", "START-OF-LOG: 3.0\r\n" + std::string(line) + "\r\n" + kQso1 + "\r\n");
    EXPECT_EQ(CheckLog(Disk(), "log.cbr", Serials()).earlierRun, "2003-11-30 18:00:05");
    EXPECT_EQ(RewriteLog(Disk(), "log.cbr", Serials()).earlierRun, "2003-11-30 18:00:05");
  }
}

// The old log's bytes, every one as it stood (LF line ends, a Ctrl-Z and what follows it),
// go to the backup and onto the disk before the log is cut short: written under a name of
// their own beside it, and given the backup's name only once they are durable.
TEST_F(RewriteOptionsTest, shouldKeepTheOldBytesInTheBackup) {
  const std::string old = "START-OF-LOG: 3.0\n" + kQso1 + "\nEND-OF-LOG:\n\x1A tail";
  WriteBytes("log.cbr", old);
  RewriteOptions options = Serials();
  options.backupPath = "log.cbr.bak";
  RecordingFileSystem recorder;
  { (void)RewriteLog(recorder, "log.cbr", options); }
  EXPECT_EQ(ReadBytes("log.cbr.bak"), old);
  EXPECT_NE(ReadBytes("log.cbr"), old);
  EXPECT_FALSE(Exists("temp.txt"));
  const auto& calls = recorder.calls;
  const auto at = [&](const std::string& start) {
    return std::find_if(calls.begin(), calls.end(),
                        [&](const std::string& call) { return call.rfind(start, 0) == 0; }) -
           calls.begin();
  };
  EXPECT_LT(at("OpenWriteFresh log.cbr.bak.part-"), at("Flush log.cbr.bak.part-"));
  EXPECT_LT(at("Flush log.cbr.bak.part-"), at("Rename log.cbr.bak.part-"));
  EXPECT_LT(at("Rename log.cbr.bak.part-"), at("Truncate log.cbr"));
  EXPECT_LT(at("Truncate log.cbr"), static_cast<std::ptrdiff_t>(calls.size()));
  // Where nothing was, nothing is made before the first pass is done.
  EXPECT_EQ(at("OpenReplace log.cbr.bak"), static_cast<std::ptrdiff_t>(calls.size()));
  // Nothing is left under the name it was written under.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"log.cbr", "log.cbr.bak"}));
}

// A backup name that is a folder or a link is refused before anything is touched; a backup
// this run made goes again when the log is refused.
TEST_F(RewriteOptionsTest, shouldRefuseABackupPlaceThatIsNoPlainFile) {
  MakeFolder("log.cbr.bak");
  RewriteOptions options = Serials();
  options.backupPath = "log.cbr.bak";
  const FolderSnapshot before(".");
  ExpectFailure([&] { (void)RewriteLog(Disk(), "log.cbr", options); }, 80,
                "The backup \"log.cbr.bak\" is a link, a folder or a device, or has a second "
                "name, so nothing was changed: move it away, or name another backup");
  EXPECT_EQ(FolderSnapshot("."), before);
#ifndef _WIN32
  // A link is not followed: what it points to keeps its bytes.
  WriteBytes("notes.txt", "an operator's notes");
  ASSERT_EQ(::symlink("notes.txt", "linked.bak"), 0);
  options.backupPath = "linked.bak";
  EXPECT_EQ(FailureOf([&] { (void)RewriteLog(Disk(), "log.cbr", options); }).code, 80);
  EXPECT_EQ(ReadBytes("notes.txt"), "an operator's notes");
  EXPECT_TRUE(LogAloneHolding("log.cbr", kLog));
#endif

  WriteBytes("vhf.cbr", kVhfLine + "\r\n");
  options.backupPath = "vhf.cbr.bak";
  EXPECT_EQ(FailureOf([&] { (void)RewriteLog(Disk(), "vhf.cbr", options); }).code, 13);
  EXPECT_FALSE(Exists("vhf.cbr.bak"));
  EXPECT_FALSE(Exists("temp.txt"));
}

// While another run holds the work file, a run that may wait takes its turn once it is
// free; one that may not says 32 at once, as the window does.
TEST_F(RewriteOptionsTest, shouldWaitForTheWorkFileOnlyWhenAskedTo) {
  WriteBytes("temp.txt", "");
  {
    LockHolder holder("temp.txt", /*exclusive=*/true);
    EXPECT_EQ(RunExpectingFailure(Disk(), "log.cbr").code, 32);
  }
  EXPECT_EQ(ReadBytes("log.cbr"), kLog);
  RewriteOptions options = Serials();
  options.workFileWaitMilliseconds = 5000;
  testing_support::TestClock clock;
  options.clock = &clock;
  {
    // Held for the whole wait, and a little more: 32 once the wait is over, not before.
    const LockHolder holder("temp.txt", /*exclusive=*/true);
    EXPECT_EQ(FailureOf([&] { (void)RewriteLog(Disk(), "log.cbr", options); }).code, 32);
    EXPECT_GE(clock.Waited(), 5000);
    EXPECT_LT(clock.Waited(), 5100);
  }
  EXPECT_EQ(ReadBytes("log.cbr"), kLog);
  // Let go a second into the wait: the run takes the work file then.
  testing_support::TestClock released;
  options.clock = &released;
  auto holder = std::make_unique<LockHolder>("temp.txt", /*exclusive=*/true);
  released.At(1000, [&holder] { holder.reset(); });
  (void)RewriteLog(Disk(), "log.cbr", options);
  EXPECT_GE(released.Waited(), 1000);
  EXPECT_LT(released.Waited(), 1100);
  EXPECT_EQ(WithTimeAsT(ReadBytes("log.cbr")), kRewritten);
}

}  // namespace
