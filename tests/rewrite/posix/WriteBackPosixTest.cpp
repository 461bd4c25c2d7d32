// What another program can do to the log and the work file on POSIX while the log is written
// back, where nothing forbids it: save the log by renaming its own file over the log's name,
// write into the log in place, and put its own "temp.txt" where the run's is being erased.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "logconv/files/FileSystem.h"
#include "logconv/files/posix/HeldFileSeam.h"
#include "tests/files/posix/HeldFileSteps.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Disk.h"
#include "tests/support/FolderSnapshot.h"
#include "tests/support/LogAlone.h"
#include "tests/support/RecordingFileSystem.h"
#include "tests/support/RewriteFixtures.h"

using namespace logconv;
using namespace testing_support;

namespace {

const std::string kEditorsVersion = kLog + kAppended;

class WriteBackPosix : public RewriteFailure {
 protected:
  Failure RunWith(const std::string& call, int n, std::function<void()> step) {
    RecordingFileSystem recorder;
    recorder.Before(call, n, std::move(step));
    return RunExpectingFailure(recorder, "log.cbr");
  }
  // log.cbr, readable by its owner only, rewritten with the backup log.cbr.bak: what the
  // system says of the backup, which must hold the log's bytes and its permissions.
  struct stat RewrittenWithOwnersBackup() {
    ::chmod("log.cbr", 0600);
    RewriteOptions options;
    options.backupPath = "log.cbr.bak";
    (void)RewriteLog(Disk(), "log.cbr", options);
    struct stat info {};
    EXPECT_EQ(::stat("log.cbr.bak", &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_EQ(ReadBytes("log.cbr.bak"), kLog);
    return info;
  }
};

// An editor that saves by rename, as vim and many loggers do, just as the log is flushed: the
// rewrite went into the file renamed away, and the log is the editor's.
TEST_F(WriteBackPosix, shouldNotSayChangedWhenAnEditorSavesByRenameDuringTheWriteBack) {
  const Failure failure = RunWith("Flush log.cbr", 1, [] {
    std::filesystem::rename("log.cbr", "log.cbr~");
    WriteBytes("log.cbr", kEditorsVersion);
  });
  EXPECT_EQ(failure.code, 32);
  EXPECT_NE(failure.message.find("Another program saved the log while Quillbeck wrote it back"),
            std::string::npos)
      << failure.message;
  EXPECT_EQ(ReadBytes("log.cbr"), kEditorsVersion);
  EXPECT_EQ(WithTimeAsT(ReadBytes("temp.txt")), kRewritten);
}

// Written into in place, at the same size, while the log was refilled: only reading it back
// shows it.
TEST_F(WriteBackPosix, shouldNotSayChangedWhenTheLogIsWrittenIntoAtTheSameSize) {
  const Failure failure = RunWith("Flush log.cbr", 1, [] {
    std::fstream log("log.cbr", std::ios::in | std::ios::out | std::ios::binary);
    log.seekp(3);
    log.write("xx", 2);
  });
  EXPECT_EQ(failure.code, 32);
  EXPECT_EQ(failure.message,
            "Another program wrote into the log while Quillbeck wrote it back: the 2 bytes at "
            "byte 4 (line 1) of the log are that program's, not Quillbeck's, and they were kept "
            "in \"log.cbr.from-another-program\" too. Quillbeck's whole new log is in "
            "\"temp.txt\" beside it: close the program that writes the log, look at both, and "
            "move that file over the log if it is the one to keep");
  EXPECT_EQ(ReadBytes("log.cbr.from-another-program"), "xx");
  EXPECT_EQ(ReadBytes("log.cbr").substr(3, 2), "xx");
  EXPECT_EQ(WithTimeAsT(ReadBytes("temp.txt")), kRewritten);
}

// A logger that ignores the hold (Windows' share mode refuses it) appends a contact while the log
// is refilled: its bytes stay among the run's, so the contact is never written over and lost;
// they are kept in a file of their own too, and the run says where they stood.
TEST_F(WriteBackPosix, shouldKeepAContactAppendedWhileTheLogIsRefilled) {
  WriteBytes("log.cbr", LogOfContacts(10));
  const std::string rewritten = [] {
    MakeFolder("copy");
    WriteBytes("copy/log.cbr", LogOfContacts(10));
    ChangeControlGroups(Disk(), "copy/log.cbr", kSerial, "");
    return ReadBytes("copy/log.cbr");
  }();
  const Failure failure = RunWith("Write log.cbr", 2, [] { AppendBytes("log.cbr", kAppended); });
  EXPECT_EQ(failure.code, 32);
  EXPECT_EQ(ReadBytes("log.cbr.from-another-program"), kAppended);
  const std::string log = ReadBytes("log.cbr");
  const std::size_t at = log.find(kAppended);
  ASSERT_NE(at, std::string::npos) << log;
  const int line = 1 + static_cast<int>(std::count(log.begin(), log.begin() + at, '\n'));
  EXPECT_EQ(failure.message, AddedMeanwhileMessage(kAppended.size(), at + 1, line));
  // Taken out again, the log is the run's whole new log: nothing of either is lost.
  EXPECT_EQ(log.substr(0, at) + log.substr(at + kAppended.size()), ReadBytes("temp.txt"));
  EXPECT_EQ(WithTimeAsT(ReadBytes("temp.txt")), WithTimeAsT(rewritten));
}

// Another program's "temp.txt" put in place of the run's between the last look at its name and
// its erasure is never erased; the run's own is gone all the same.
TEST_F(WriteBackPosix, shouldNeverEraseAWorkFilePutInPlaceJustBeforeTheErasure) {
  const ScopedHeldFileStep swap(HeldFileMoment::kBeforeErase, [](const Text& name) {
    std::filesystem::rename(name, "ours.txt");
    WriteBytes(name, "another program's");
  });
  const Failure failure = RunExpectingFailure(Disk(), "log.cbr");
  EXPECT_EQ(failure.code, kErrorFileInvalid);
  EXPECT_EQ(failure.message,
            "The log was rewritten, but \"temp.txt\" beside it is no longer the work file "
            "Quillbeck made: another program put a file of that name there, so it was left as it "
            "is");
  EXPECT_EQ(ReadBytes("temp.txt"), "another program's");
  EXPECT_EQ(WithTimeAsT(ReadBytes("log.cbr")), kRewritten);
}

// And when a third file has taken the name by the time the second would go back, the second
// stays where it was moved, and the message says where.
TEST_F(WriteBackPosix, shouldSayWhereAnotherProgramsWorkFileWasLeft) {
  const ScopedHeldFileStep swap(HeldFileMoment::kBeforeErase, [](const Text& name) {
    std::filesystem::rename(name, "ours.txt");
    WriteBytes(name, "another program's");
  });
  const ScopedHeldFileStep third(HeldFileMoment::kMovedAside,
                                 [](const Text& name) { WriteBytes(name, "a third"); });
  const Failure failure = RunExpectingFailure(Disk(), "log.cbr");
  EXPECT_EQ(failure.code, kErrorFileInvalid);
  const std::string aside = "temp.txt.erasing-" + std::to_string(::getpid()) + "-0";
  EXPECT_EQ(failure.message,
            "The log was rewritten, but another program put a file named \"temp.txt\" beside it "
            "just as Quillbeck erased its work file: that file was left as it is, under the name "
            "\"" +
                aside + "\"");
  EXPECT_EQ(ReadBytes(aside), "another program's");
  EXPECT_EQ(ReadBytes("temp.txt"), "a third");
}

// The backup of a log that only its owner may read is readable by its owner only too; a link
// to the log in the backup's place is the log itself.
TEST_F(WriteBackPosix, shouldGiveTheBackupTheLogsPermissionsAndRefuseALinkToTheLog) {
  EXPECT_EQ(RewrittenWithOwnersBackup().st_uid, ::geteuid());

  WriteBytes("other.cbr", kLog);
  ASSERT_EQ(::symlink("other.cbr", "other.cbr.bak"), 0);
  RewriteOptions options;
  options.backupPath = "other.cbr.bak";
  const Failure failure = FailureOf([&] { (void)RewriteLog(Disk(), "other.cbr", options); });
  EXPECT_EQ(failure.code, 80);
  EXPECT_EQ(failure.message,
            "The backup \"other.cbr.bak\" is the log itself under another name, so nothing was "
            "changed: name another backup");
  EXPECT_EQ(ReadBytes("other.cbr"), kLog);
}

// A run killed between moving its finished work file aside for the erasure and erasing it
// leaves "temp.txt.erasing-...", which holds exactly the log: the next run erases it, as that
// run would have. One that holds anything else is named and refuses the run, touching nothing.
TEST_F(WriteBackPosix, shouldSeeToTheWorkFileOfARunKilledInItsErasure) {
  const std::vector<int> killed = RunTogether({[] {
    const ScopedHeldFileStep kill(HeldFileMoment::kMovedAside, [](const Text&) { ::_exit(9); });
    ChangeControlGroups(Disk(), "log.cbr", kSerial, "");
    return 0;
  }});
  ASSERT_EQ(killed, std::vector<int>{9});
  const std::string rewritten = ReadBytes("log.cbr");
  const std::string aside = "temp.txt.erasing-";
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(aside, 0) == 0) left.push_back(name);
  }
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(ReadBytes(left[0]), rewritten);
  ChangeControlGroups(Disk(), "log.cbr", kSerial, "");
  EXPECT_TRUE(LogAloneHolding("log.cbr", ReadBytes("log.cbr")));

  WriteBytes("temp.txt.erasing-4242-0", "an operator's notes");
  const FolderSnapshot before(".");
  const std::string words =
      "\"temp.txt.erasing-4242-0\" beside the log was left by a run that was stopped while it "
      "erased its work file, and it does not hold this log's bytes: it may be the only whole "
      "copy of a log. Nothing was changed. Look at it, move it away, and try again";
  const Failure failure = RunExpectingFailure(Disk(), "log.cbr");
  EXPECT_EQ(failure.code, 80);
  EXPECT_EQ(failure.message, words);
  const Failure checked = FailureOf([] { (void)CheckLog(Disk(), "log.cbr", RewriteOptions()); });
  EXPECT_EQ(checked.code, 80);
  EXPECT_EQ(checked.message, words);
  EXPECT_EQ(FolderSnapshot("."), before);
}

// As root, the backup of another user's log is that user's, with the log's group: its owner
// can read the copy of their own original. (As any other user a log of another owner cannot be
// made, and the run's own backups are its own, as above.)
TEST_F(WriteBackPosix, shouldGiveRootsBackupOfAnotherUsersLogToThatUser) {
  if (::geteuid() != 0) {
    GTEST_SKIP() << "only root can make a log that another user owns";
  }
  ASSERT_EQ(::chown("log.cbr", 65534, 65534), 0);
  const struct stat info = RewrittenWithOwnersBackup();
  EXPECT_EQ(info.st_uid, 65534u);
  EXPECT_EQ(info.st_gid, 65534u);
}

}  // namespace
