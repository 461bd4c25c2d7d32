// What a hostile or careless folder can put in the work file's place, or in the log's: links,
// pipes, sockets and devices. Each is refused before anything is written, without waiting,
// and every entry on disk stays as it was; each case runs as this user and as an unprivileged
// one.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <vector>

#include "logconv/files/posix/HeldFileSeam.h"
#include "logconv/rewrite/LogRewrite.h"
#include "tests/files/posix/HeldFileSteps.h"
#include "tests/support/Disk.h"
#include "tests/support/ExpectFailure.h"
#include "tests/support/FolderSnapshot.h"
#include "tests/support/LogAlone.h"
#include "tests/support/RewriteFixtures.h"

using namespace logconv;
using namespace testing_support;

namespace {

void MakeSocket(const std::string& name) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, name.c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ::close(fd);
}

struct Case {
  const char* name;
  std::function<void()> setUp;
  std::string source;
  std::int32_t code;
  std::string message;
};

class SpecialEntries : public testing::Test {
 protected:
  void SetUp() override {
    MakeFolder("run");
    MakeFolder("run/elsewhere");
    WriteBytes("run/log.cbr", kLog);
    WriteBytes("run/elsewhere/victim.txt", "a file the run must not reach");
    WriteBytes("run/elsewhere/empty.txt", "");
  }

  // Runs the rewrite in run/ as this user, then again from the same start as an unprivileged
  // one; both must be refused alike and leave every entry as it was.
  void ExpectRefused(const Case& c) {
    SCOPED_TRACE(c.name);
    c.setUp();
    const std::string folder = folder_ / "run";
    const FolderSnapshot before(folder);
    const std::string source = c.source;
    auto run = [folder, source] {
      ::chdir(folder.c_str());
      // A pipe that made the run wait would end the test here, not hang it.
      ::alarm(20);
      ChangeControlGroups(Disk(), source, kSerial, "");
      ::alarm(0);
    };
    ChildOutcome here;
    try {
      run();
    } catch (const EInOutError& error) {
      here = {true, error.ErrorCode(), error.Message()};
    }
    ::alarm(0);
    ::chdir(folder_.Path().c_str());
    EXPECT_EQ(here.code, c.code) << "as this user";
    EXPECT_EQ(here.message, c.message) << "as this user";
    EXPECT_EQ(FolderSnapshot(folder), before) << "as this user";

    const auto unprivileged = RunUnprivileged(folder, run);
    EXPECT_EQ(unprivileged.code, c.code) << "unprivileged";
    EXPECT_EQ(unprivileged.message, c.message) << "unprivileged";
    EXPECT_EQ(FolderSnapshot(folder), before) << "unprivileged";
  }

  TempFolder folder_;
};

TEST_F(SpecialEntries, shouldRefuseEveryEntryInTheWorkFilesPlaceThatIsNoFreshPlainFile) {
  const Case cases[] = {
      {"link to a file", [] { ::symlink("elsewhere/victim.txt", "run/temp.txt"); }, "log.cbr", 80,
       kTempTxtExists},
      {"link to an empty file", [] { ::symlink("elsewhere/empty.txt", "run/temp.txt"); }, "log.cbr",
       80, kTempTxtExists},
      {"dangling link", [] { ::symlink("elsewhere/new.txt", "run/temp.txt"); }, "log.cbr", 80,
       kTempTxtExists},
      {"link to the log", [] { ::symlink("log.cbr", "run/temp.txt"); }, "log.cbr", 80,
       kTempTxtExists},
      {"second name of another file", [] { ::link("run/elsewhere/empty.txt", "run/temp.txt"); },
       "log.cbr", 80, kTempTxtExists},
      {"pipe", [] { ::mkfifo("run/temp.txt", 0600); }, "log.cbr", 80, kTempTxtExists},
      {"socket", [] { MakeSocket("run/temp.txt"); }, "log.cbr", 80, kTempTxtExists},
  };
  for (const auto& c : cases) {
    ExpectRefused(c);
    ::unlink((folder_ / "run/temp.txt").c_str());
  }
}

// Put there after the look at the name and before the open, as another program could: the
// open itself refuses it, through no link and without truncating anything.
TEST_F(SpecialEntries, shouldRefuseALinkPutInTheWorkFilesPlaceJustBeforeTheOpen) {
  struct Planted {
    const char* name;
    const char* target;
  };
  const Planted rows[] = {{"link to an empty file", "elsewhere/empty.txt"},
                          {"link to a file", "elsewhere/victim.txt"},
                          {"dangling link", "elsewhere/new.txt"}};
  ::chdir((folder_ / "run").c_str());
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const ScopedHeldFileStep plant(HeldFileMoment::kBeforeOpen, [&row](const std::string& name) {
      ::symlink(row.target, name.c_str());
    });
    ExpectFailure([] { ChangeControlGroups(Disk(), "log.cbr", kSerial, ""); }, 80, kTempTxtExists);
    struct stat entry {};
    EXPECT_EQ(::lstat("temp.txt", &entry), 0);
    EXPECT_TRUE(S_ISLNK(entry.st_mode));
    EXPECT_EQ(ReadBytes("log.cbr"), kLog);
    EXPECT_EQ(ReadBytes("elsewhere/empty.txt"), "");
    EXPECT_EQ(ReadBytes("elsewhere/victim.txt"), "a file the run must not reach");
    EXPECT_FALSE(Exists("elsewhere/new.txt"));
    ::unlink("temp.txt");
  }
  ::chdir(folder_.Path().c_str());
}

TEST_F(SpecialEntries, shouldRefuseADeviceInTheWorkFilesPlace) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can make a device node; CI runs as root";
  ExpectRefused({"device", [] { ::mknod("run/temp.txt", S_IFCHR | 0666, makedev(1, 3)); },
                 "log.cbr", 80, kTempTxtExists});
}

// A log that is no plain file is refused when it is opened, before "temp.txt" is made.
TEST_F(SpecialEntries, shouldRefuseALogThatIsNoPlainFileWithoutWaiting) {
  const Case cases[] = {
      {"pipe", [] { ::mkfifo("run/pipe.cbr", 0600); }, "pipe.cbr", 5, "File access denied"},
      {"endless device", [] {}, "/dev/zero", 5, "File access denied"},
      {"link to an endless device", [] { ::symlink("/dev/zero", "run/zero.cbr"); }, "zero.cbr", 5,
       "File access denied"},
      {"socket", [] { MakeSocket("run/socket.cbr"); }, "socket.cbr", 5, "File access denied"},
  };
  for (const auto& c : cases) ExpectRefused(c);
}

// The log reached through a link is the operator's choice, and is followed.
TEST_F(SpecialEntries, shouldFollowALinkGivenAsTheLog) {
  ::symlink("run/log.cbr", "current.cbr");
  ChangeControlGroups(Disk(), "current.cbr", kSerial, "");
  EXPECT_EQ(WithTimeAsT(ReadBytes("run/log.cbr")), kRewritten);
  EXPECT_FALSE(Exists("temp.txt"));
}

// A new work file's name is on the disk before anything is written into it: a power cut after
// the log has been cut short then still finds "temp.txt". One that was there already, empty,
// had its name on the disk before. The record of the log it was made for is on the disk, whole,
// before the log is cut short.
TEST_F(RewriteFailure, shouldFlushTheFolderOfANewWorkFileBeforeWritingIntoIt) {
  std::vector<std::string> flushed;
  const ScopedHeldFileStep watch(HeldFileMoment::kFolderFlushed, [&](const std::string& name) {
    if (name == "temp.txt") {
      EXPECT_EQ(ReadBytes("temp.txt"), "");
    }
    EXPECT_EQ(ReadBytes("log.cbr"), kLog);
    flushed.push_back(name);
  });
  ChangeControlGroups(Disk(), "log.cbr", kSerial, "");
  EXPECT_EQ(flushed, (std::vector<std::string>{"temp.txt", "temp.txt.quillbeck"}));
  EXPECT_EQ(WithTimeAsT(ReadBytes("log.cbr")), kRewritten);
  EXPECT_TRUE(LogAloneHolding("log.cbr", ReadBytes("log.cbr")));

  WriteBytes("log.cbr", kLog);
  WriteBytes("temp.txt", "");
  flushed.clear();
  ChangeControlGroups(Disk(), "log.cbr", kSerial, "");
  EXPECT_EQ(flushed, std::vector<std::string>{"temp.txt.quillbeck"});
  EXPECT_EQ(WithTimeAsT(ReadBytes("log.cbr")), kRewritten);
}

}  // namespace
