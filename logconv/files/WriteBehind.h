// The blocks of a file being written, written by a thread of their own while the caller makes
// the next ones: the system calls that copy a block into the file overlap the work that made
// it, so that a pass takes about as long as the longer of the two instead of both together.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "logconv/files/FileSystem.h"

namespace logconv {

// Each block is one Write call of the file system, in the order the blocks were added and of
// the size it was added with. Blocks wait in a chunk of kChunkSize bytes, and a full chunk goes
// to the thread, started then; the rest is written on the caller's thread when settled. The
// file system must take a Write of this handle from the thread while the caller uses its
// other handles.
class WriteBehind {
 public:
  static constexpr std::size_t kChunkSize = std::size_t{1} << 20;

  WriteBehind(FileSystem& files, NativeHandle handle);
  // Drops what is not written yet, and returns once the block being written is.
  ~WriteBehind();
  WriteBehind(const WriteBehind&) = delete;
  WriteBehind& operator=(const WriteBehind&) = delete;

  // Takes the next block, of at most kChunkSize bytes. Throws EInOutError with the code of a block
  // that failed to be written before it, when a full chunk is to be handed over; nothing is written
  // after a failed block, and every later hand-over and Settle throws the same failure.
  void Add(const char* data, std::size_t size);
  // Returns once every block added is written, or throws the failure of the first that was not.
  void Settle();

 private:
  struct Chunk {
    // Made when first filled, and not cleared: a chunk is only ever read as far as it was
    // filled.
    std::unique_ptr<char[]> bytes;
    std::size_t used = 0;
    std::vector<std::size_t> blocks;  // their sizes, in order
  };

  // Writes chunk's blocks until one fails or the blocks are dropped; 0 or the failure's code.
  std::int32_t WriteOut(const Chunk& chunk);
  // Hands the full chunk to the thread, or writes it here where no thread can be made.
  void HandOff();
  // Writes the filling chunk on the caller's thread, the thread idle and the lock held.
  void WriteFillingHere(std::unique_lock<std::mutex>& lock);
  // Waits until the thread has no chunk in hand; the lock is held.
  void WaitUntilIdle(std::unique_lock<std::mutex>& lock);
  // Throws the failure a block met, if one did; the lock is held.
  void ThrowFailure(std::unique_lock<std::mutex>& lock) const;
  void Run();

  FileSystem* files_;
  NativeHandle handle_;
  Chunk filling_;
  // Shared with the thread, under mutex_.
  std::mutex mutex_;
  std::condition_variable changed_;
  Chunk inHand_;
  bool busy_ = false;
  bool quit_ = false;
  // Looked at by the thread between two blocks, without the lock.
  std::atomic<bool> discarding_{false};
  std::int32_t failure_ = 0;
  std::thread thread_;
};

}  // namespace logconv
