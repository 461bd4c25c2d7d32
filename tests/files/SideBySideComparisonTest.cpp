// Two long files compared in parts read side by side: the answer of one walk from the start for
// a difference or a failed read in any part, bytes added while the parts are read, a short
// file walked once; and the read at an offset it stands on, on the host's layer and in memory.
#include "logconv/files/SideBySideComparison.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>

#include "logconv/base/InOutError.h"
#include "logconv/files/LineFile.h"
#include "logconv/files/MemoryFileSystem.h"
#include "tests/support/Disk.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ThreadedDisk.h"

using namespace logconv;
using namespace testing_support;

namespace {

constexpr std::int64_t kPiece = 64 * 1024;
// Four parts of 33 pieces, the last piece of the last part 123 bytes long.
constexpr std::int64_t kLong = kSideBySideFrom + 3 * kPiece + 123;
constexpr std::int64_t kPart = 33 * kPiece;
static_assert((kLong + kPiece - 1) / kPiece == 4 * 33);

// Numbered lines, so that no two pieces hold the same bytes.
std::string LongBytes(std::int64_t size) {
  std::string bytes;
  for (int i = 0; static_cast<std::int64_t>(bytes.size()) < size; ++i) {
    bytes += "QSO: 14000 CW 2003-01-01 0000 N0CALL 599 " + std::to_string(i) + "\r\n";
  }
  bytes.resize(static_cast<std::size_t>(size));
  return bytes;
}

class SideBySideComparison : public testing::Test {
 protected:
  // a.txt and b.txt, both open for reading through disk_; true when they hold the same bytes.
  bool Compared(const std::string& a, const std::string& b) {
    WriteBytes("a.txt", a);
    WriteBytes("b.txt", b);
    LineFile first(disk_);
    LineFile second(disk_);
    first.Bind("a.txt");
    second.Bind("b.txt");
    first.OpenRead();
    second.OpenRead();
    return first.HoldsSameBytesAs(second);
  }

  TempFolder folder_;
  ThreadedDisk disk_;
};

TEST_F(SideBySideComparison, shouldFindADifferenceInAnyPart) {
  const std::string bytes = LongBytes(kLong);
  struct Case {
    const char* name;
    std::int64_t changedByte;  // -1: none
  };
  const Case cases[] = {
      {"same", -1},
      {"firstByte", 0},
      {"lastByteOfTheFirstPart", kPart - 1},
      {"firstByteOfTheSecondPart", kPart},
      {"inTheThirdPart", 2 * kPart + 5000},
      {"lastByte", kLong - 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string other = bytes;
    if (c.changedByte >= 0) other[static_cast<std::size_t>(c.changedByte)] ^= 1;
    EXPECT_EQ(Compared(bytes, other), c.changedByte < 0);
  }
}

TEST_F(SideBySideComparison, shouldReadEveryPieceOfTwoSameFilesFromThreadsOfTheirOwn) {
  const std::string bytes = LongBytes(kLong);
  EXPECT_TRUE(Compared(bytes, bytes));
  std::set<std::int64_t> offsets;
  std::set<std::thread::id> threads;
  for (const ThreadedDisk::ReadAtSeen& read : disk_.ReadsAt()) {
    offsets.insert(read.offset);
    threads.insert(read.thread);
  }
  EXPECT_EQ(offsets.size(), static_cast<std::size_t>((kLong + kPiece - 1) / kPiece));
  EXPECT_EQ(*offsets.rbegin(), kLong / kPiece * kPiece);
  EXPECT_EQ(threads.size(), static_cast<std::size_t>(kSideBySideParts));
  EXPECT_EQ(disk_.ReadsAt().size(), 2 * offsets.size());
}

TEST_F(SideBySideComparison, shouldTellFilesOfOtherSizesApart) {
  const std::string bytes = LongBytes(kLong);
  EXPECT_FALSE(Compared(bytes, bytes.substr(0, bytes.size() - 1)));
  EXPECT_FALSE(Compared(bytes.substr(0, bytes.size() - 1), bytes));
  EXPECT_FALSE(Compared(bytes, bytes + "x"));
}

// A walk from the start meets the failure or the difference nearest the start first, and so
// does the comparison, whichever part's thread meets its own first.
TEST_F(SideBySideComparison, shouldAnswerWhatAWalkFromTheStartMeetsFirst) {
  const std::string bytes = LongBytes(kLong);
  std::string differentInTheLastPart = bytes;
  differentInTheLastPart[static_cast<std::size_t>(3 * kPart + 10)] ^= 1;
  std::string differentInTheFirstPart = bytes;
  differentInTheFirstPart[static_cast<std::size_t>(kPart - 10)] ^= 1;
  // The code of the failure the comparison of bytes with other meets; 0 for none.
  const auto failureComparedWith = [&](const std::string& other) -> std::int32_t {
    try {
      (void)Compared(bytes, other);
    } catch (const EInOutError& error) {
      return error.ErrorCode();
    }
    return 0;
  };
  disk_.FailReadAtByte(kPart + 3 * kPiece + 7, kErrorReadFault);
  disk_.FailReadAtByte(3 * kPart + 1, kErrorIoDevice);
  EXPECT_EQ(failureComparedWith(bytes), kErrorReadFault) << "failures in the second and fourth";
  EXPECT_EQ(failureComparedWith(differentInTheLastPart), kErrorReadFault)
      << "a failure before a difference";
  EXPECT_FALSE(Compared(bytes, differentInTheFirstPart)) << "a difference before a failure";
}

// Windows' share mode keeps another program from adding to a file open for reading.
#ifndef _WIN32
TEST_F(SideBySideComparison, shouldSeeBytesAddedWhileThePartsAreRead) {
  const std::string bytes = LongBytes(kLong);
  disk_.AtReadAt(3, [] { AppendBytes("b.txt", "QSO: added\r\n"); });
  EXPECT_FALSE(Compared(bytes, bytes));
}
#endif

TEST_F(SideBySideComparison, shouldWalkAShortFileOnceFromTheStart) {
  const std::string bytes = LongBytes(kSideBySideFrom - 1);
  std::string other = bytes;
  other.back() ^= 1;
  EXPECT_TRUE(Compared(bytes, bytes));
  EXPECT_FALSE(Compared(bytes, other));
  EXPECT_TRUE(disk_.ReadsAt().empty());
}

// A read at an offset leaves where the next plain read goes on from, and answers nothing past
// the end; on the host's layer (POSIX or Windows) and in memory alike.
TEST(ReadAt, shouldReadAtAnOffsetAndLeaveThePlainReadsPlace) {
  TempFolder folder;
  MemoryFileSystem memory;
  for (FileSystem* files : {&Disk(), static_cast<FileSystem*>(&memory)}) {
    SCOPED_TRACE(files == &memory ? "memory" : "host");
    {
      LineFile file(*files);
      file.Bind("a.txt");
      file.OpenWriteFresh();
      file.WriteBytes("0123456789");
      file.Close();
    }
    NativeHandle handle = kNoHandle;
    ASSERT_EQ(files->OpenRead("a.txt", handle), 0);
    char buffer[16] = {};
    std::size_t got = 0;
    ASSERT_EQ(files->Read(handle, buffer, 3, got), 0);
    EXPECT_EQ(std::string(buffer, got), "012");
    ASSERT_EQ(files->ReadAt(handle, 6, buffer, sizeof buffer, got), 0);
    EXPECT_EQ(std::string(buffer, got), "6789");
    ASSERT_EQ(files->ReadAt(handle, 10, buffer, sizeof buffer, got), 0);
    EXPECT_EQ(got, 0u);
    ASSERT_EQ(files->ReadAt(handle, 100, buffer, sizeof buffer, got), 0);
    EXPECT_EQ(got, 0u);
    ASSERT_EQ(files->Read(handle, buffer, 3, got), 0);
    EXPECT_EQ(std::string(buffer, got), "345");
    EXPECT_EQ(files->Close(handle), 0);
    (void)files->Erase("a.txt");
  }
}

}  // namespace
