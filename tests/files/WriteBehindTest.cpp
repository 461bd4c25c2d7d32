// A line file that writes its blocks behind it: the same bytes in the same blocks as written
// in line, the first chunk's worth as they come and the rest from a thread of its own; a block
// that fails stops the writing there and is told; a file abandoned or dropped while a block is
// being written gets nothing more.
#include "logconv/files/WriteBehind.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "logconv/base/InOutError.h"
#include "logconv/files/LineFile.h"
#include "tests/support/ExpectFailure.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ThreadedDisk.h"

using namespace logconv;
using testing_support::ExpectFailure;
using testing_support::ReadBytes;
using testing_support::TempFolder;
using testing_support::ThreadedDisk;

namespace {

constexpr std::int32_t kDiskFull = 112;
// The blocks of 128 bytes written as they come, before any goes to the thread.
constexpr int kInLine = static_cast<int>(WriteBehind::kChunkSize / LineFile::kBufferSize);

// Lines of every length from 0 to 99 bytes, numbered, up to bytes in all.
std::vector<Text> LinesOf(std::size_t bytes) {
  std::vector<Text> lines;
  std::size_t total = 0;
  for (std::size_t i = 0; total < bytes; ++i) {
    lines.push_back(std::to_string(i) + std::string(i % 100, 'q'));
    total += lines.back().size() + 2;
  }
  return lines;
}

std::string Joined(const std::vector<Text>& lines) {
  std::string all;
  for (const Text& line : lines) all += line + "\r\n";
  return all;
}

class WriteBehindTest : public testing::Test {
 protected:
  TempFolder folder_;
  ThreadedDisk disk_;
};

TEST_F(WriteBehindTest, shouldWriteTheSameBlocksInOrderFromAThreadOfItsOwn) {
  for (const std::size_t blockSize : {LineFile::kBufferSize, std::size_t{65536}}) {
    SCOPED_TRACE(blockSize);
    ThreadedDisk disk;
    const std::vector<Text> lines = LinesOf(3 * WriteBehind::kChunkSize + 12345);
    {
      LineFile file(disk, blockSize);
      file.Bind("out.txt");
      file.OpenWriteFresh();
      for (const Text& line : lines) file.WriteLine(line);
      file.Close();
    }
    const std::string expected = Joined(lines);
    // Compared whole: a difference of megabytes is no reading for anyone.
    EXPECT_TRUE(ReadBytes("out.txt") == expected);
    const std::vector<ThreadedDisk::WriteSeen> writes = disk.Writes();
    ASSERT_EQ(writes.size(), (expected.size() + blockSize - 1) / blockSize);
    bool fromAnotherThread = false;
    for (std::size_t i = 0; i + 1 < writes.size(); ++i) {
      EXPECT_EQ(writes[i].size, blockSize) << "write " << i;
      fromAnotherThread = fromAnotherThread || writes[i].thread != std::this_thread::get_id();
    }
    EXPECT_EQ(writes.back().size, expected.size() % blockSize);
    EXPECT_TRUE(fromAnotherThread);
    testing_support::RemoveFile("out.txt");
  }
}

// The first chunk's worth goes as it comes, on the caller's thread: a file no larger than that
// is written as without a thread.
TEST_F(WriteBehindTest, shouldWriteTheFirstChunkAsItComesOnTheCallersThread) {
  const std::vector<Text> lines = LinesOf(WriteBehind::kChunkSize - 1000);
  LineFile file(disk_);
  file.Bind("out.txt");
  file.OpenWriteFresh();
  std::size_t bytes = 0;
  for (const Text& line : lines) {
    file.WriteLine(line);
    bytes += line.size() + 2;
    ASSERT_EQ(disk_.Writes().size(), bytes / LineFile::kBufferSize);
  }
  file.Close();
  EXPECT_EQ(ReadBytes("out.txt"), Joined(lines));
  for (const ThreadedDisk::WriteSeen& write : disk_.Writes()) {
    EXPECT_EQ(write.thread, std::this_thread::get_id());
  }
}

// A block fails as it comes, in the first megabyte, or in the thread's hands, in the first chunk
// it was given: the writes go on being taken until the failure is met (at once, at the next
// chunk or at the close), and nothing after the failed block reaches the file.
TEST_F(WriteBehindTest, shouldTellABlockThatFailedAndWriteNothingAfterIt) {
  for (const int failed : {100, kInLine + 100}) {
    SCOPED_TRACE(failed);
    ThreadedDisk disk;
    disk.FailWrite(failed, kDiskFull);
    const std::vector<Text> lines = LinesOf(3 * WriteBehind::kChunkSize);
    {
      LineFile file(disk);
      file.Bind("out.txt");
      file.OpenWriteFresh();
      ExpectFailure(
          [&] {
            for (const Text& line : lines) file.WriteLine(line);
            file.Close();
          },
          kDiskFull, EInOutError(kDiskFull).Message());
      EXPECT_EQ(disk.Writes().size(), static_cast<std::size_t>(failed));
      EXPECT_EQ(disk.Writes().back().thread != std::this_thread::get_id(), failed > kInLine);
      // It stays failed: a line and a flush after it write nothing and tell it again.
      ExpectFailure([&] { file.WriteLine(std::string(200, 'x')); }, kDiskFull,
                    EInOutError(kDiskFull).Message());
      ExpectFailure([&] { file.Flush(); }, kDiskFull, EInOutError(kDiskFull).Message());
      EXPECT_EQ(disk.Writes().size(), static_cast<std::size_t>(failed));
    }
    // Read once the file is let go: Windows lets no one read a file open for writing.
    EXPECT_TRUE(ReadBytes("out.txt") ==
                Joined(lines).substr(0, (failed - 1) * LineFile::kBufferSize));
    testing_support::RemoveFile("out.txt");
  }
}

// The thread is in a block's write when the file is abandoned, or dropped: that write ends,
// the chunk that was filling is never written, and the file abandoned is empty.
TEST_F(WriteBehindTest, shouldWriteNoMoreChunksOnceAbandonedOrDropped) {
  for (const bool abandon : {true, false}) {
    SCOPED_TRACE(abandon ? "abandoned" : "dropped");
    ThreadedDisk disk;
    constexpr int kHeld = kInLine + 10;
    disk.HoldWrite(kHeld);
    const std::vector<Text> lines = LinesOf(3 * WriteBehind::kChunkSize);
    {
      LineFile file(disk);
      file.Bind("out.txt");
      file.OpenWriteFresh();
      // The first chunk's worth written, a chunk handed over, and half of the next filling.
      for (std::size_t i = 0, bytes = 0; bytes < WriteBehind::kChunkSize * 5 / 2; ++i) {
        file.WriteLine(lines[i]);
        bytes += lines[i].size() + 2;
      }
      disk.WaitUntilHeld();
      // Let go from another thread, since the abandon waits for the write in hand; the rest of
      // the chunk in hand may or may not be written, depending on which comes first.
      std::thread letGo([&disk] { disk.LetGo(); });
      if (abandon) file.Abandon();
      letGo.join();
    }
    const std::size_t written = disk.Writes().size();
    EXPECT_GE(written, static_cast<std::size_t>(kHeld));
    EXPECT_NE(disk.Writes()[kHeld - 1].thread, std::this_thread::get_id());
    EXPECT_LE(written, static_cast<std::size_t>(2 * kInLine));
    EXPECT_EQ(ReadBytes("out.txt").size(), abandon ? 0 : written * LineFile::kBufferSize);
    testing_support::RemoveFile("out.txt");
  }
}

}  // namespace
