// What another program can do to the log's folder on POSIX, where nothing forbids it while a
// run holds its files: put a link in the log's place, rename the folder, swap the work file
// for something else, append to the log during either pass, and a second run meeting the
// first at the work file. Each is driven between two of the run's calls; the last also
// without any help, many times over.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>

#include "logconv/files/FileSystem.h"
#include "logconv/files/LineFile.h"
#include "logconv/files/posix/HeldFileSeam.h"
#include "tests/files/posix/HeldFileSteps.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Disk.h"
#include "tests/support/LogAlone.h"
#include "tests/support/RecordingFileSystem.h"
#include "tests/support/RewriteFixtures.h"

using namespace logconv;
using namespace testing_support;

namespace {

const std::string kWorkFileReplaced =
    "Another program put a file in the place of the work file \"temp.txt\" while Quillbeck "
    "wrote it, so nothing was changed. That file was left as it is: look at it, move it away, "
    "and try again";
Failure RunWith(const std::string& source, const std::string& call, int n,
                std::function<void()> step, std::size_t blockSize = LineFile::kBufferSize) {
  RecordingFileSystem recorder;
  recorder.Before(call, n, std::move(step));
  try {
    RewriteOptions options;
    options.blockSize = blockSize;
    (void)RewriteLog(recorder, source, options);
  } catch (const EInOutError& error) {
    return {error.ErrorCode(), error.Message()};
  }
  ADD_FAILURE() << "the rewrite did not fail";
  return {0, ""};
}

class OtherProcessPosix : public RewriteFailure {};

TEST_F(OtherProcessPosix, shouldNeverWriteThroughALinkPutInTheLogsPlace) {
  WriteBytes("victim.txt", "a file the run must not reach");
  const Failure failure = RunWith("log.cbr", "OpenRewrite log.cbr", 1, [] {
    std::filesystem::rename("log.cbr", "log.old");
    ::symlink("victim.txt", "log.cbr");
  });
  EXPECT_EQ(failure.code, 32);
  EXPECT_EQ(failure.message, kLogChanged);
  EXPECT_EQ(ReadBytes("victim.txt"), "a file the run must not reach");
  EXPECT_TRUE(LogAloneHolding("log.old", kLog));
}

// The folder renamed and a new one made under its old name, with a log of the same name: that
// other log is not the one that was read.
TEST_F(OtherProcessPosix, shouldLeaveALogOfTheSameNameInANewFolderOfTheSameName) {
  MakeFolder("run");
  WriteBytes("run/log.cbr", kLog);
  const std::string other = "START-OF-LOG: 3.0\r\nCALLSIGN: other\r\nEND-OF-LOG:\r\n";
  const std::string folder = folder_ / "run";
  ASSERT_EQ(::chdir(folder.c_str()), 0);
  const Failure failure =
      RunWith(folder + "/log.cbr", "OpenRewrite " + folder + "/log.cbr", 1, [&] {
        std::filesystem::rename(folder, folder + ".old");
        MakeFolder(folder);
        WriteBytes(folder + "/log.cbr", other);
      });
  ASSERT_EQ(::chdir(folder_.Path().c_str()), 0);
  EXPECT_EQ(failure.code, 32);
  EXPECT_EQ(failure.message, kLogChanged);
  EXPECT_EQ(ReadBytes("run/log.cbr"), other);
  EXPECT_EQ(ReadBytes("run.old/log.cbr"), kLog);
  EXPECT_FALSE(Exists("run.old/temp.txt"));
  EXPECT_FALSE(Exists("run/temp.txt"));
}

// A logger that ignores the run's lock appends while the first pass reads: the contact it
// added would be lost.
TEST_F(OtherProcessPosix, shouldLeaveALogAddedToDuringTheFirstPass) {
  const std::string log = LogOfContacts(10);
  WriteBytes("log.cbr", log);
  const Failure failure =
      RunWith("log.cbr", "Read log.cbr", 2, [] { AppendBytes("log.cbr", kAppended); });
  EXPECT_EQ(failure.code, 32);
  EXPECT_EQ(failure.message, kLogChanged);
  EXPECT_TRUE(LogAloneHolding("log.cbr", log + kAppended));
}

// Appended while the second pass writes, beyond what it wrote: the run must not say it
// succeeded, and the whole new log stays in the work file.
TEST_F(OtherProcessPosix, shouldNotSayChangedWhenTheLogIsAddedToDuringTheSecondPass) {
  const Failure failure =
      RunWith("log.cbr", "Flush log.cbr", 1, [] { AppendBytes("log.cbr", kAppended); });
  EXPECT_EQ(failure.code, 32);
  const std::string log = ReadBytes("log.cbr");
  EXPECT_EQ(log.substr(log.size() - kAppended.size()), kAppended);
  const std::size_t at = log.size() - kAppended.size();
  const int line = 1 + static_cast<int>(std::count(log.begin(), log.begin() + at, '\n'));
  EXPECT_EQ(failure.message, AddedMeanwhileMessage(kAppended.size(), at + 1, line));
  EXPECT_EQ(ReadBytes("log.cbr.from-another-program"), kAppended);
  EXPECT_EQ(WithTimeAsT(ReadBytes("temp.txt")), kRewritten);
}

// The work file swapped between the passes: nothing of what is there now goes into the log,
// and it is neither opened nor erased.
TEST_F(OtherProcessPosix, shouldNeverReadBackOrEraseAWorkFileSwappedBetweenThePasses) {
  struct Swap {
    const char* name;
    std::function<void()> put;
  };
  const Swap swaps[] = {
      {"file with data", [] { WriteBytes("temp.txt", kQso2 + "\r\n"); }},
      {"empty file", [] { WriteBytes("temp.txt", ""); }},
      {"link", [] { ::symlink("victim.txt", "temp.txt"); }},
      {"pipe", [] { ::mkfifo("temp.txt", 0600); }},
  };
  for (const auto& swap : swaps) {
    SCOPED_TRACE(swap.name);
    WriteBytes("log.cbr", kLog);
    WriteBytes("victim.txt", "a file the run must not reach");
    struct stat planted {};
    const Failure failure = RunWith("log.cbr", "Names temp.txt", 1, [&] {
      std::filesystem::rename("temp.txt", "temp.old");
      swap.put();
      ::lstat("temp.txt", &planted);
    });
    EXPECT_EQ(failure.code, 1006);
    EXPECT_EQ(failure.message, kWorkFileReplaced);
    EXPECT_EQ(ReadBytes("log.cbr"), kLog);
    EXPECT_EQ(ReadBytes("victim.txt"), "a file the run must not reach");
    struct stat now {};
    ASSERT_EQ(::lstat("temp.txt", &now), 0);
    EXPECT_EQ(now.st_ino, planted.st_ino);
    if (S_ISREG(now.st_mode)) {
      EXPECT_EQ(now.st_size, planted.st_size);
    }
    RemoveFile("temp.txt");
    RemoveFile("temp.old");
  }
}

// A file put in the work file's place just before the last erase is not the run's to erase.
TEST_F(OtherProcessPosix, shouldNotEraseAFilePutInTheWorkFilesPlaceBeforeTheErase) {
  const Failure failure = RunWith("log.cbr", "Erase temp.txt", 1, [] {
    std::filesystem::rename("temp.txt", "temp.old");
    WriteBytes("temp.txt", "another program's notes");
  });
  EXPECT_EQ(failure.code, 1006);
  EXPECT_EQ(failure.message,
            "The log was rewritten, but \"temp.txt\" beside it is no longer the work file "
            "Quillbeck made: another program put a file of that name there, so it was left as "
            "it is");
  EXPECT_EQ(ReadBytes("temp.txt"), "another program's notes");
  EXPECT_EQ(WithTimeAsT(ReadBytes("log.cbr")), kRewritten);
}

// A second run cannot take the work file of a first one that still has it, also in the last
// moment before the first erases it; the second is told to wait, as for any file in use.
TEST_F(OtherProcessPosix, shouldNotLetASecondRunTakeTheWorkFileBeforeTheFirstErasesIt) {
  const std::string refused = kVhfLine + "\r\n";
  WriteBytes("a.cbr", LogOfContacts(20) + refused);
  WriteBytes("b.cbr", kLog);
  bool tried = false;
  RecordingFileSystem recorder;
  recorder.Before("Erase temp.txt", 1, [&] {
    tried = true;
    LineFile second(Disk());
    second.Bind("temp.txt");
    try {
      second.OpenWriteFresh();
      ADD_FAILURE() << "a second run took the work file of the first";
    } catch (const EInOutError& error) {
      EXPECT_EQ(error.ErrorCode(), 32);
    }
  });
  { EXPECT_EQ(RunExpectingFailure(recorder, "a.cbr").code, 13); }
  EXPECT_TRUE(tried);
  EXPECT_FALSE(Exists("temp.txt"));
}

// The second run opened the first one's empty work file just before the first erased it and
// let it go: the second must not write into a file that no name reaches any more.
TEST_F(OtherProcessPosix, shouldNotWriteIntoAWorkFileThatAnotherRunErasedAfterItsOpen) {
  WriteBytes("temp.txt", "");
  std::optional<LockHolder> first;
  first.emplace("temp.txt", true);
  const ScopedHeldFileStep erasedMeanwhile(HeldFileMoment::kBeforeLock, [&](const Text& name) {
    ::unlink(name.c_str());
    first.reset();
  });
  const Failure failure = RunExpectingFailure(Disk(), "log.cbr");
  EXPECT_EQ(failure.code, 32);
  EXPECT_EQ(failure.message, "I/O error 32");
  EXPECT_TRUE(LogAloneHolding("log.cbr", kLog));
}

// A failure after the run made its work file, once it holds it, leaves no empty "temp.txt"
// behind: here another program gives the new file a second name before the lock.
TEST_F(OtherProcessPosix, shouldEraseTheWorkFileItMadeWhenItsChecksFail) {
  const ScopedHeldFileStep linked(HeldFileMoment::kBeforeLock,
                                  [](const Text& name) { ::link(name.c_str(), "other-name.txt"); });
  const Failure failure = RunExpectingFailure(Disk(), "log.cbr");
  EXPECT_EQ(failure.code, 80);
  EXPECT_FALSE(Exists("temp.txt"));
  EXPECT_TRUE(Exists("other-name.txt"));
  EXPECT_EQ(ReadBytes("log.cbr"), kLog);
}

// The work file renamed away, and a fresh one put in its place, right after the run opened it:
// the run notices before it writes a byte (32), so nothing goes into a file nobody can find,
// and it touches neither file.
TEST_F(OtherProcessPosix, shouldNoticeAWorkFileRenamedAwayRightAfterItWasOpened) {
  {
    const ScopedHeldFileStep swapped(HeldFileMoment::kBeforeLock, [](const Text& name) {
      std::filesystem::rename(name, "renamed-away.txt");
      WriteBytes(name, "");
    });
    EXPECT_EQ(RunExpectingFailure(Disk(), "log.cbr").code, 32);
  }
  EXPECT_EQ(ReadBytes("log.cbr"), kLog);
  EXPECT_EQ(ReadBytes("renamed-away.txt"), "");
  EXPECT_EQ(ReadBytes("temp.txt"), "");
  RemoveFile("renamed-away.txt");
  ExpectTheNextRunToWork();
}

// Two runs on two logs of one folder, one refused again and again, the other rewriting: no
// log ever holds the other's contacts, whatever the order the system gives their steps.
TEST_F(OtherProcessPosix, shouldNeverMixTwoLogsOfOneFolder) {
  const std::string refused = kVhfLine + "\r\n";
  std::string a;
  for (int i = 0; i < 20; ++i) a += "QSO: 14000 CW 2003-01-01 0000 A0AAA 599 001 A1AAA 599 002\r\n";
  a += refused;
  const std::string b = LogOfContacts(20);
  WriteBytes("a.cbr", a);
  WriteBytes("b.cbr", b);
  constexpr int kRuns = 1500;
  // Each may find the other holding the work file; the refused one is refused.
  const auto runs = [](const char* log, std::int32_t expected) {
    return [log, expected] {
      int unexpected = 0;
      for (int run = 0; run < kRuns; ++run) {
        try {
          ChangeControlGroups(Disk(), log, kOther, "KR");
          unexpected += expected != 0;
        } catch (const EInOutError& error) {
          unexpected += error.ErrorCode() != 32 && error.ErrorCode() != expected;
        }
      }
      return unexpected == 0 ? 0 : 1;
    };
  };
  for (const int status : RunTogether({runs("a.cbr", 13), runs("b.cbr", 0)})) {
    EXPECT_EQ(status, 0);
  }
  EXPECT_EQ(ReadBytes("a.cbr"), a);
  const std::string after = ReadBytes("b.cbr");
  EXPECT_EQ(after.find("A0AAA"), std::string::npos) << "b.cbr holds a.cbr's contacts";
  std::size_t contacts = 0;
  for (auto at = after.find("QSO:"); at != std::string::npos; at = after.find("QSO:", at + 1)) {
    ++contacts;
  }
  EXPECT_EQ(contacts, 20u);
  EXPECT_FALSE(Exists("temp.txt"));
}

}  // namespace
