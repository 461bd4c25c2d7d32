// The POSIX file layer: its error table, its share-mode locks, what it makes of devices and
// long names, and the presence test.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "logconv/base/InOutError.h"
#include "logconv/files/FileSystem.h"
#include "logconv/files/LineFile.h"
#include "logconv/system/PosixErrors.h"
#include "tests/support/Disk.h"
#include "tests/support/ExpectFailure.h"
#include "tests/support/OtherProgram.h"
#include "tests/support/TempFolder.h"

using testing_support::Disk;

using namespace logconv;
using namespace std::string_literals;
using testing_support::ExpectFailure;
using testing_support::LockHolder;
using testing_support::ReadBytes;
using testing_support::TempFolder;
using testing_support::WriteBytes;

namespace {

// Several errno values share one code, as EACCES, EPERM, EROFS and EISDIR all give 5, so each row
// is checked on its own and a failure names its errno.
TEST(WindowsErrorFromErrno, shouldMapEveryRowOfTheTable) {
  const std::pair<int, std::int32_t> rows[] = {
      {ENOENT, 2},   {ENOTDIR, 3}, {EMFILE, 4},         {ENFILE, 4},   {EACCES, 5},
      {EPERM, 5},    {EROFS, 5},   {EISDIR, 5},         {EBADF, 6},    {ENOMEM, 8},
      {EXDEV, 17},   {ENXIO, 21},  {ENODEV, 21},        {EAGAIN, 32},  {EBUSY, 32},
      {ETXTBSY, 32}, {ENOLCK, 33}, {EEXIST, 80},        {EINVAL, 87},  {ENOSPC, 112},
      {EDQUOT, 112}, {EFBIG, 223}, {ENAMETOOLONG, 206}, {ELOOP, 1921}, {EOPNOTSUPP, 50},
      {EIO, 1117},   {EPIPE, 31}};
  for (const auto& [error, code] : rows) {
    EXPECT_EQ(WindowsErrorFromErrno(error), code) << "errno " << error;
  }
}

// The tests use relative names and expect codes in Windows' numbering, such as 32 for a sharing
// violation, though the system underneath answers with errno.
class FileSystemTest : public testing::Test {
 protected:
  // Opens the file to be written, as the rewrite opens its log (an existing file) or its work
  // file (a new or empty one); answers 0 or the code of the failure.
  std::int32_t OpenWrite(const std::string& name) {
    LineFile file(Disk());
    file.Bind(name);
    try {
      // The open is chosen by whether the name exists at this moment: a file already there, even
      // one named temp.txt, goes through OpenRewrite, and OpenWriteFresh is reached only for a
      // missing name.
      if (testing_support::Exists(name)) {
        file.OpenRewrite();
      } else {
        file.OpenWriteFresh();
      }
      // Closed inside the try, so a failure that shows only at the close is answered as a code
      // too.
      file.Close();
      return 0;
    } catch (const EInOutError& error) {
      return error.ErrorCode();
    }
  }
  TempFolder folder_;
};

TEST_F(FileSystemTest, shouldFailWithASharingViolationAndTruncateNothingWhileAnotherProcessWrites) {
  WriteBytes("log.cbr", "QSO: contacts");
  // Held to the end of the test, so the open for writing and the open for reading both meet the
  // exclusive lock.
  LockHolder other("log.cbr", /*exclusive=*/true);
  EXPECT_EQ(OpenWrite("log.cbr"), 32);
  LineFile reader(Disk());
  reader.Bind("log.cbr");
  try {
    reader.OpenRead();
    ADD_FAILURE() << "reading a file another program writes must fail";
  } catch (const EInOutError& error) {
    EXPECT_EQ(error.ErrorCode(), 32);
    EXPECT_EQ(error.Message(), "I/O error 32");
  }
  // The bytes are compared because a refused open could still have emptied the file, had it
  // truncated before it asked for the lock.
  EXPECT_EQ(ReadBytes("log.cbr"), "QSO: contacts");
}

TEST_F(FileSystemTest, shouldLetOthersReadButNotWriteWhileReading) {
  WriteBytes("log.cbr", "QSO: contacts");
  // Two shared locks stand together, so the read below succeeds, while the open for writing is
  // refused with 32.
  LockHolder otherReader("log.cbr", /*exclusive=*/false);
  LineFile reader(Disk());
  reader.Bind("log.cbr");
  reader.OpenRead();
  EXPECT_EQ(reader.ReadLine(), "QSO: contacts");
  EXPECT_EQ(OpenWrite("log.cbr"), 32);
  EXPECT_EQ(ReadBytes("log.cbr"), "QSO: contacts");
}

// Both opens belong to this process, so the lock must belong to the open file: the classic fcntl
// record locks belong to the process and would let the second open through.
TEST_F(FileSystemTest, shouldConflictBetweenTwoOpensInOneProcess) {
  WriteBytes("temp.txt", "the log");
  LineFile reader(Disk());
  reader.Bind("temp.txt");
  reader.OpenRead();
  EXPECT_EQ(OpenWrite("temp.txt"), 32);
  EXPECT_EQ(ReadBytes("temp.txt"), "the log");
  // The same open that gave 32 now gives 0, which shows that closing the reader gives up its lock.
  reader.Close();
  EXPECT_EQ(OpenWrite("temp.txt"), 0);
}

TEST_F(FileSystemTest, shouldReportTooManyOpenFiles) {
  WriteBytes("a.txt", "x");
  const auto outcome = testing_support::RunUnprivileged(folder_.Path(), [] {
    // The limit is one more than the highest descriptor allowed, so 3 leaves only 0, 1 and 2; the
    // next open fails with EMFILE, which the table turns into 4.
    const rlimit limit{3, 3};  // stdin, stdout and stderr take all three
    if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) throw std::runtime_error("setrlimit");
    LineFile file(Disk());
    file.Bind("a.txt");
    file.OpenRead();
  });
  EXPECT_EQ(outcome.code, 4);
  EXPECT_EQ(outcome.message, "Too many open files");
}

TEST_F(FileSystemTest, shouldDenyCreatingAFileInAReadOnlyFolder) {
  ::mkdir("locked", 0700);
  // Root passes over permission bits, so the refusal can be seen only without its rights. Mode
  // 0500 still lets the folder be listed and entered, but no entry be made in it.
  const auto outcome = testing_support::RunUnprivileged(folder_.Path(), [] {
    ::chmod("locked", 0500);
    LineFile file(Disk());
    file.Bind("locked/new.txt");
    file.OpenWriteFresh();
  });
  EXPECT_EQ(outcome.code, 5);
  EXPECT_FALSE(testing_support::Exists("locked/new.txt"));
}

TEST_F(FileSystemTest, shouldTreatAPathThroughAFileAsAMissingFolder) {
  WriteBytes("plain", "x");
  // Here the system says ENOTDIR, hence 3; a folder that is simply missing gives ENOENT, which the
  // table maps to 2.
  EXPECT_EQ(OpenWrite("plain/x.txt"), 3);
}

TEST_F(FileSystemTest, shouldFindOnlyFilesThatArePresent) {
  WriteBytes("log.cbr", "x");
  ::mkdir("folder.cbr", 0700);
  ::symlink("nowhere", "dangling.cbr");
  EXPECT_TRUE(FileIsPresent(Disk(), "log.cbr"));
  EXPECT_TRUE(FileIsPresent(Disk(), folder_ / "log.cbr"));
  EXPECT_FALSE(FileIsPresent(Disk(), "folder.cbr"));
  EXPECT_FALSE(FileIsPresent(Disk(), "missing.cbr"));
  EXPECT_FALSE(FileIsPresent(Disk(), "dangling.cbr"));
  EXPECT_FALSE(FileIsPresent(Disk(), ""));
  // Nine bytes with a NUL after the seventh: read as a C string the name would end there and
  // wrongly find log.cbr.
  EXPECT_FALSE(FileIsPresent(Disk(), std::string("log.cbr\0x", 9)));
  // A device counts as present, although it is no regular file.
  EXPECT_TRUE(FileIsPresent(Disk(), "/dev/null"));
}

TEST_F(FileSystemTest, shouldMatchWildcardsAndLetTheFirstMatchDecide) {
  ::mkdir("sub", 0700);
  WriteBytes("sub/log.cbr", "x");
  EXPECT_TRUE(FileIsPresent(Disk(), "sub/*.cbr"));
  EXPECT_TRUE(FileIsPresent(Disk(), "sub/l?g.cbr"));
  EXPECT_FALSE(FileIsPresent(Disk(), "sub/*.txt"));
  EXPECT_FALSE(FileIsPresent(Disk(), "s*/log.cbr"));  // wildcards count in the last component only
  ::mkdir("only-folders", 0700);
  ::mkdir("only-folders/a.cbr", 0700);
  // The pattern does match a.cbr, but that is a folder, so no file is found.
  EXPECT_FALSE(FileIsPresent(Disk(), "only-folders/*.cbr"));
}

TEST_F(FileSystemTest, shouldCarryTheSystemsCodeWhenTheDiskIsFull) {
  // Every write to /dev/full fails with ENOSPC, so a full disk can be had without filling one.
  const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(full, 0);
  const std::string line = "QSO: 14000 CW\r\n";
  EXPECT_EQ(Disk().Write(full, line.data(), line.size()), 112);
  EXPECT_EQ(InOutErrorMessage(112), "I/O error 112");
  ::close(full);
}

TEST_F(FileSystemTest, shouldKeepNamesOfAnyLengthWhole) {
  // A name longer than a Windows path still names its own file and no shortened one.
  const std::string name(300, 'n');
  // Linux file systems commonly allow 255 bytes in one name, so 300 gives ENAMETOOLONG, code 206;
  // the check after it looks for a file under the first 255.
  LineFile file(Disk());
  file.Bind(name);
  ExpectFailure([&] { file.OpenWriteFresh(); }, 206, "I/O error 206");
  EXPECT_FALSE(testing_support::Exists(name.substr(0, 255)));
  // 200 + 1 + 200 makes 401 bytes, past the 260 of a classic Windows path, yet each part stays
  // under 255 and the open must succeed.
  const std::string deep = std::string(200, 'd') + "/" + std::string(200, 'f');
  ::mkdir(deep.substr(0, 200).c_str(), 0700);
  LineFile deepFile(Disk());
  deepFile.Bind(deep);
  deepFile.OpenWriteFresh();
  deepFile.WriteLine("x");
  deepFile.Close();
  EXPECT_EQ(ReadBytes(deep), "x\r\n");
}

}  // namespace
