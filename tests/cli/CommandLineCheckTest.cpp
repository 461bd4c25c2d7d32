// --check agrees with the run: wherever a run would be refused for the places it makes files
// in (the work file's, the backup's), the check gives the run's reason and code as what a run
// would refuse, and touches nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <regex>

#include "tests/support/CliRun.h"
#include "tests/support/FolderSnapshot.h"
#include "tests/support/LogAlone.h"
#include "tests/support/OtherProgram.h"
#include "tests/support/RewriteFixtures.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace testing_support;

namespace {

struct PlaceRow {
  const char* name;
  std::function<void()> put;
  bool backup;
};

TEST(CliCheck, shouldSayWhatTheRunWouldSayOfTheWorkFileAndTheBackup) {
  std::vector<PlaceRow> rows = {
      {"notesInTheWorkFile", [] { WriteBytes("temp.txt", "my notes\r\n"); }, false},
      {"stoppedFirstPass", [] { WriteBytes("temp.txt", "START-OF-LOG: 3.0\r\nQSO"); }, false},
      {"workFileWithASecondName",
       [] {
         WriteBytes("temp.txt", "");
         std::filesystem::create_hard_link("temp.txt", "other.txt");
       },
       false},
      {"folderAsTheWorkFile", [] { MakeFolder("temp.txt"); }, false},
      {"folderAsTheBackup", [] { MakeFolder("log.cbr.bak"); }, true},
      {"otherBytesInTheBackup", [] { WriteBytes("log.cbr.bak", "an original"); }, true},
      {"theLogAsTheBackup", [] { std::filesystem::create_hard_link("log.cbr", "log.cbr.bak"); },
       true},
#ifndef _WIN32
      {"danglingLinkAsTheWorkFile", [] { ::symlink("nowhere", "temp.txt"); }, false},
      {"linkAsTheBackup", [] { ::symlink("nowhere", "log.cbr.bak"); }, true},
#endif
  };
  for (const PlaceRow& row : rows) {
    SCOPED_TRACE(row.name);
    TempFolder folder;
    WriteBytes("log.cbr", kLog);
    row.put();
    const std::vector<std::string> check =
        row.backup ? std::vector<std::string>{"--check", "--serial", "--backup", "log.cbr"}
                   : std::vector<std::string>{"--check", "--serial", "log.cbr"};
    const FolderSnapshot before(".");
    const CliRun checked = RunCli(check);
    EXPECT_EQ(FolderSnapshot("."), before);
    std::vector<std::string> run(check.begin() + 1, check.end());
    const CliRun ran = RunCli(run);
    EXPECT_EQ(ran.code, 1);
    EXPECT_EQ(checked.code, 1);
    EXPECT_EQ(checked.out, "");
    EXPECT_EQ(checked.err, AsACheckTellsIt(ran.err));
    EXPECT_EQ(FolderSnapshot("."), before);
  }
}

// A backup that holds the log's very bytes is kept by a run, and a check says so too.
// "-" is rewritten in memory, where no work file of the current folder's can stand in its way:
// the check asks the same file system as the run, not the disk.
TEST(CliCheck, shouldCheckTheStandardInputWhateverTheCurrentFolderHolds) {
  TempFolder folder;
  WriteBytes("temp.txt", "my notes\r\n");
  const FolderSnapshot before(".");
  const CliRun checked = RunCli({"--check", "--serial", "-"}, kLog);
  const CliRun ran = RunCli({"--serial", "-"}, kLog);
  EXPECT_EQ(ran.code, 0) << ran.err;
  EXPECT_EQ(checked.code, 0) << checked.err;
  EXPECT_EQ(checked.err, "");
  EXPECT_EQ(checked.out.rfind("-: 2 contact lines; ", 0), 0u) << checked.out;
  EXPECT_EQ(FolderSnapshot("."), before);
}

TEST(CliCheck, shouldPassABackupThatHoldsTheLog) {
  TempFolder folder;
  WriteBytes("log.cbr", kLog);
  WriteBytes("log.cbr.bak", kLog);
  const CliRun checked = RunCli({"--check", "--serial", "--backup", "log.cbr"});
  EXPECT_EQ(checked.code, 0) << checked.err;
}

// A second run widens the blanks before each group and adds a second SOAPBOX line: the check
// says so before it happens.
TEST(CliCheck, shouldSayThatQuillbeckRewroteTheLogBefore) {
  TempFolder folder;
  WriteBytes("log.cbr", kLog);
  ASSERT_EQ(RunCli({"--serial", "log.cbr"}).code, 0);
  const CliRun checked = RunCli({"--check", "--serial", "log.cbr"});
  EXPECT_EQ(checked.code, 0);
  EXPECT_EQ(WithTimeAsT(checked.out),
            "log.cbr: 2 contact lines; the seventh field now holds 2 different values, \"1\" to "
            "\"2\"; --serial would write 1 to 2; rewritten by Quillbeck before, at T: a run would "
            "add a second SOAPBOX line and widen the blanks before each group it writes\n"
            "log.cbr: the old serials run over the whole log: 1 to 2\n"
            "log.cbr: a run would keep the numbers of both serials it writes, and 2 lines change "
            "their spacing (the group is written in five columns)\n");
}

#ifndef _WIN32
// A name's control bytes inside a message (the backup's, here) are shown as the log's name is,
// so that each report stays one line a script can read.
TEST(CliCheck, shouldKeepEveryReportOnOneLine) {
  TempFolder folder;
  WriteBytes("log.cbr", kLog);
  MakeFolder("log.cbr.\n\x1b[2J");
  const CliRun run = RunCli({"--serial", "--backup=.\n\x1b[2J", "log.cbr"});
  EXPECT_EQ(run.code, 1);
  ASSERT_FALSE(run.err.empty());
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
  EXPECT_EQ(run.err.find('\x1b'), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("log.cbr.\\n\\x1B[2J"), std::string::npos) << run.err;
}
#endif

}  // namespace

namespace {

// The check asks what the run will ask, as the user the run is: whether the log opens for
// writing, whether a file can be made beside it, whether another program holds it. Each says
// the run's reason and code, in words of what is refused and why (the check as what a run
// would do), and neither changes anything.
// The backup's full name, wherever the test folder is, as its own name.
std::string BackupNamedShort(const std::string& err) {
  return std::regex_replace(err, std::regex("\"[^\"]*log\\.cbr\\.bak\""), "\"log.cbr.bak\"");
}

TEST(CliCheck, shouldSayWhatTheRunSaysOfTheLogAndItsFolderAsTheUserIs) {
  const std::string readOnly =
      "log.cbr: The log is read-only: this user may not write it, or it is on a disk that is "
      "read-only, so nothing was changed. (code 5)\n";
  const std::string folderRefuses =
      "logs/log.cbr: The log's folder does not let Quillbeck make its work file temp.txt there "
      "(the folder is read-only, or this user may not write in it), so nothing was changed. "
      "(code 5)\n";
  const std::string held =
      "log.cbr: Another program holds the log open, so nothing was changed: close that program, "
      "or let it finish, and try again. (code 32)\n";
  const std::string heldChecked =
      "log.cbr: a run would refuse this log: another program holds the log open: close that "
      "program, or let it finish, and try again. (code 32)\n";
  struct Row {
    const char* name;
    std::function<void()> put;
    const char* log;
    std::string checkErr;
    std::string runErr;
    bool backup = false;
  };
  std::vector<Row> rows = {
      {"readOnlyLog", [] { MakeReadOnly("log.cbr"); }, "log.cbr",
       "log.cbr: a run would refuse this log: the log is read-only: this user may not write it, "
       "or it is on a disk that is read-only. (code 5)\n",
       readOnly},
#ifndef _WIN32
      {"readOnlyFolder", [] { ::chmod("logs", 0555); }, "logs/log.cbr",
       "logs/log.cbr: a run would refuse this log: the log's folder does not let Quillbeck make "
       "its work file temp.txt there (the folder is read-only, or this user may not write in "
       "it). (code 5)\n",
       folderRefuses},
#endif
      // A backup of the log's very bytes that is there is kept, and so opened for writing.
      {"readOnlyBackup",
       [] {
         WriteBytes("log.cbr.bak", kLog);
         MakeReadOnly("log.cbr.bak");
       },
       "log.cbr",
       "log.cbr: a run would refuse this log: the backup \"log.cbr.bak\" is read-only (this user "
       "may not write it, or it is on a disk that is read-only): move it away, or name another "
       "backup. (code 5)\n",
       "log.cbr: The backup \"log.cbr.bak\" is read-only (this user may not write it, or it is on "
       "a disk that is read-only), so nothing was changed: move it away, or name another backup. "
       "(code 5)\n",
       true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempFolder folder;
    WriteBytes("log.cbr", kLog);
    MakeFolder("logs");
    WriteBytes("logs/log.cbr", kLog);
    const std::string log = row.log;
    const auto outcome = RunUnprivileged(folder.Path(), [&] {
      row.put();
      const FolderSnapshot before(".");
      const CliRun checked = row.backup ? RunCli({"--check", "--serial", "--backup", log})
                                        : RunCli({"--check", "--serial", log});
      const CliRun ran =
          row.backup ? RunCli({"--serial", "--backup", log}) : RunCli({"--serial", log});
      const bool same = FolderSnapshot(".") == before;
#ifndef _WIN32
      ::chmod("logs", 0755);
#endif
      if (!same) throw logconv::EInOutError(1, "the folder changed");
      throw logconv::EInOutError(checked.code * 10 + ran.code,
                                 BackupNamedShort(checked.err + "|" + ran.err));
    });
    EXPECT_EQ(outcome.code, 11);
    EXPECT_EQ(outcome.message, row.checkErr + "|" + row.runErr);
    MakeWritable(row.log);
    if (row.backup) {
      MakeWritable("log.cbr.bak");
      EXPECT_EQ(ReadBytes("log.cbr.bak"), kLog);
    }
    EXPECT_TRUE(LogAloneHolding(row.log, kLog));
  }

  TempFolder folder;
  WriteBytes("log.cbr", kLog);
  {
    const LockHolder other("log.cbr", /*exclusive=*/true);
    const CliRun checked = RunCli({"--check", "--serial", "log.cbr"});
    const CliRun ran = RunCli({"--serial", "log.cbr"});
    EXPECT_EQ(checked.code, 1);
    EXPECT_EQ(ran.code, 1);
    EXPECT_EQ(checked.err, heldChecked);
    EXPECT_EQ(ran.err, held);
  }
  EXPECT_TRUE(LogAloneHolding("log.cbr", kLog));

  // A reader that lets others read the backup but not write it: the run cannot keep it, and
  // says so before it looks at what the backup holds.
  for (const std::string& held : {kLog, std::string("an original")}) {
    SCOPED_TRACE(held);
    WriteBytes("log.cbr.bak", held);
    const LockHolder other("log.cbr.bak", /*exclusive=*/false);
    const CliRun checked = RunCli({"--check", "--serial", "--backup", "log.cbr"});
    const CliRun ran = RunCli({"--serial", "--backup", "log.cbr"});
    EXPECT_EQ(checked.code, 1);
    EXPECT_EQ(ran.code, 1);
    EXPECT_EQ(BackupNamedShort(checked.err),
              "log.cbr: a run would refuse this log: the backup \"log.cbr.bak\" is held open by "
              "another program: close that program, or let it finish, and try again. (code 32)\n");
    EXPECT_EQ(BackupNamedShort(ran.err),
              "log.cbr: The backup \"log.cbr.bak\" is held open by another program, so nothing "
              "was changed: close that program, or let it finish, and try again. (code 32)\n");
    EXPECT_TRUE(LogAloneHolding("log.cbr", kLog));
    EXPECT_EQ(ReadBytes("log.cbr.bak"), held);
  }
}

}  // namespace
