// The backup of the old log never costs an original: one that is there is kept only when it
// holds exactly the log's bytes, and refuses the run otherwise; a new one counts only once it
// is whole on the disk; a backup name that is the work file or the log itself is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "logconv/files/FileSystem.h"
#include "logconv/rewrite/LogRewrite.h"
#include "tests/support/Disk.h"
#include "tests/support/FolderSnapshot.h"
#include "tests/support/LogAlone.h"
#include "tests/support/OtherProgram.h"
#include "tests/support/RecordingFileSystem.h"
#include "tests/support/RewriteFixtures.h"

using namespace logconv;
using namespace testing_support;

namespace {

class Backup : public RewriteFailure {
 protected:
  static RewriteOptions WithBackup(const std::string& path) {
    RewriteOptions options;
    options.backupPath = path;
    return options;
  }
  // Every name in the folder, for a run that must leave nothing under a name of its own.
  static std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
};

const std::string kSomethingElse =
    "The backup \"log.cbr.bak\" is there already and holds something else than this log, so "
    "nothing was changed: it may be the only copy of an original log. Move it away, or name "
    "another backup";

// Another run's backup, the original of a log given twice, a backup of a cut-short log: none is
// ever replaced.
TEST_F(Backup, shouldRefuseTheRunWhenTheBackupHoldsSomethingElse) {
  for (const std::string& other :
       {std::string("the original log"), std::string(""), kLog.substr(0, 20), kLog + kAppended}) {
    SCOPED_TRACE(other);
    WriteBytes("log.cbr.bak", other);
    const FolderSnapshot before(".");
    const Failure failure =
        FailureOf([] { (void)RewriteLog(Disk(), "log.cbr", WithBackup("log.cbr.bak")); });
    EXPECT_EQ(failure.code, 80);
    EXPECT_EQ(failure.message, kSomethingElse);
    EXPECT_EQ(FolderSnapshot("."), before);
  }
}

// A backup that holds the log's very bytes is the backup: it is kept as it is, made durable,
// and not written again.
TEST_F(Backup, shouldKeepABackupThatHoldsTheLogsBytesAsItIs) {
  WriteBytes("log.cbr.bak", kLog);
  RecordingFileSystem recorder;
  { (void)RewriteLog(recorder, "log.cbr", WithBackup("log.cbr.bak")); }
  EXPECT_EQ(ReadBytes("log.cbr.bak"), kLog);
  EXPECT_EQ(WithTimeAsT(ReadBytes("log.cbr")), kRewritten);
  const auto& calls = recorder.calls;
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "Write log.cbr.bak"), 0);
  const auto flushed = std::find(calls.begin(), calls.end(), "Flush log.cbr.bak");
  EXPECT_LT(flushed, std::find(calls.begin(), calls.end(), "Truncate log.cbr"));
  EXPECT_EQ(Names(), (std::vector<std::string>{"log.cbr", "log.cbr.bak"}));
}

// A check looks at a backup that is there through a handle for writing, as the run opens it,
// and flushes nothing: it wrote nothing, to the backup or to the log.
TEST_F(Backup, shouldFlushNoFileWhenACheckLooksAtABackupThatIsThere) {
  WriteBytes("log.cbr.bak", kLog);
  RecordingFileSystem recorder;
  RewriteOptions options = WithBackup("log.cbr.bak");
  options.mode = kSerial;
  (void)CheckLog(recorder, "log.cbr", options);
  const auto& calls = recorder.calls;
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "OpenRewrite log.cbr.bak"), 1);
  for (const std::string& call : calls) EXPECT_NE(call.rfind("Flush", 0), 0u) << call;
  EXPECT_EQ(ReadBytes("log.cbr.bak"), kLog);
}

// A backup that cannot be made whole never takes the backup's name, and the failure says which
// file it was and that the log is as it was.
TEST_F(Backup, shouldNameTheBackupWhenItCannotBeMadeAndLeaveNoPieceOfIt) {
  for (const char* call : {"Write", "CopyPermissions log.cbr", "Flush", "Rename"}) {
    SCOPED_TRACE(call);
    // The name the backup is written under is known only once it is made: the first call of
    // that kind on a name that begins so fails.
    RecordingFileSystem recorder;
    recorder.FailWhereStarts(std::string(call) + " log.cbr.bak.part-", 112);
    {
      const Failure failure =
          FailureOf([&] { (void)RewriteLog(recorder, "log.cbr", WithBackup("log.cbr.bak")); });
      EXPECT_EQ(failure.code, 112);
      EXPECT_EQ(failure.message,
                "The backup \"log.cbr.bak\" could not be made (I/O error 112), so the log was "
                "not changed");
    }
    EXPECT_EQ(ReadBytes("log.cbr"), kLog);
    EXPECT_EQ(Names(), (std::vector<std::string>{"log.cbr"}));
  }
}

// Another program that makes the backup's name while the run writes its own: that file stays,
// and the run is refused.
TEST_F(Backup, shouldNeverRenameOverABackupMadeMeanwhile) {
  RecordingFileSystem recorder;
  recorder.BeforeWhereStarts("Rename log.cbr.bak.part-",
                             [] { WriteBytes("log.cbr.bak", "another program's"); });
  {
    const Failure failure =
        FailureOf([&] { (void)RewriteLog(recorder, "log.cbr", WithBackup("log.cbr.bak")); });
    EXPECT_EQ(failure.code, 80);
    EXPECT_EQ(failure.message, kSomethingElse);
  }
  EXPECT_EQ(ReadBytes("log.cbr.bak"), "another program's");
  EXPECT_EQ(ReadBytes("log.cbr"), kLog);
  EXPECT_EQ(Names(), (std::vector<std::string>{"log.cbr", "log.cbr.bak"}));
}

// A backup name that would be the work file, or the log under another name, is refused at
// once: the first would be erased with the work file, the second cut short with the log.
TEST_F(Backup, shouldRefuseABackupThatIsTheWorkFileOrTheLogItself) {
  const FolderSnapshot before(".");
  Failure failure = FailureOf([] { (void)RewriteLog(Disk(), "log.cbr", WithBackup("temp.txt")); });
  EXPECT_EQ(failure.code, 80);
  EXPECT_EQ(failure.message,
            "The backup \"temp.txt\" would be the work file \"temp.txt\" itself, so nothing was "
            "changed: name another backup");
  failure = FailureOf([] { (void)RewriteLog(Disk(), "log.cbr", WithBackup("./sub/../temp.txt")); });
  EXPECT_EQ(failure.code, 80);
  EXPECT_EQ(FolderSnapshot("."), before);

  std::filesystem::create_hard_link("log.cbr", "log.cbr.bak");
  failure = FailureOf([] { (void)RewriteLog(Disk(), "log.cbr", WithBackup("log.cbr.bak")); });
  EXPECT_EQ(failure.code, 80);
  EXPECT_EQ(failure.message,
            "The backup \"log.cbr.bak\" is the log itself under another name, so nothing was "
            "changed: name another backup");
  EXPECT_TRUE(LogAloneHolding("log.cbr", kLog));
}

// A log refused for what it holds leaves a backup that was there byte for byte as it was.
TEST_F(Backup, shouldLeaveABackupThatWasThereAsItWasWhenTheLogIsRefused) {
  const std::string vhf = kVhfLine + "\r\n";
  WriteBytes("log.cbr", vhf);
  WriteBytes("log.cbr.bak", vhf);
  const FolderSnapshot before(".");
  EXPECT_EQ(FailureOf([] { (void)RewriteLog(Disk(), "log.cbr", WithBackup("log.cbr.bak")); }).code,
            13);
  EXPECT_EQ(FolderSnapshot("."), before);
}

// The backup is copied from the very log the first pass read: one saved in its place since is
// refused, and no backup of it is made.
TEST_F(Backup, shouldCopyOnlyTheLogTheFirstPassRead) {
  RecordingFileSystem recorder;
  recorder.Before("OpenRead log.cbr", 2, [] {
    WriteBytes("log.new", kLog + kAppended);
    std::filesystem::rename("log.new", "log.cbr");
  });
  {
    const Failure failure =
        FailureOf([&] { (void)RewriteLog(recorder, "log.cbr", WithBackup("log.cbr.bak")); });
    EXPECT_EQ(failure.code, 32);
    EXPECT_EQ(failure.message, kLogChanged);
  }
  EXPECT_EQ(ReadBytes("log.cbr"), kLog + kAppended);
  EXPECT_EQ(Names(), (std::vector<std::string>{"log.cbr"}));
  // Not even for a moment: no backup of the replacement was begun.
  EXPECT_EQ(std::count_if(recorder.calls.begin(), recorder.calls.end(),
                          [](const std::string& call) {
                            return call.rfind("OpenWriteFresh log.cbr.bak", 0) == 0;
                          }),
            0);
}

}  // namespace

namespace {

// A backup that another program holds open is named as what is held, and the log is untouched.
TEST_F(Backup, shouldNameTheBackupThatAnotherProgramHolds) {
  WriteBytes("log.cbr.bak", kLog);
  {
    const LockHolder other("log.cbr.bak", /*exclusive=*/false);
    const Failure failure =
        FailureOf([] { (void)RewriteLog(Disk(), "log.cbr", WithBackup("log.cbr.bak")); });
    EXPECT_EQ(failure.code, 32);
    EXPECT_EQ(failure.message,
              "The backup \"log.cbr.bak\" is held open by another program, so nothing was "
              "changed: close that program, or let it finish, and try again");
  }
  EXPECT_TRUE(LogAloneHolding("log.cbr", kLog));
  EXPECT_EQ(ReadBytes("log.cbr.bak"), kLog);
}

}  // namespace
