// Blocks written by a thread of their own.
#include "logconv/files/WriteBehind.h"

#include <cstring>
#include <memory>
#include <system_error>
#include <utility>

#include "logconv/base/InOutError.h"

namespace logconv {

WriteBehind::WriteBehind(FileSystem& files, NativeHandle handle)
    : files_(&files), handle_(handle) {}

WriteBehind::~WriteBehind() {
  if (!thread_.joinable()) return;
  {
    // What is not written yet is dropped: the chunk in hand stops at its next block.
    const std::lock_guard<std::mutex> lock(mutex_);
    discarding_ = true;
    quit_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void WriteBehind::Add(const char* data, std::size_t size) {
  if (filling_.used + size > kChunkSize) HandOff();
  if (!filling_.bytes) filling_.bytes = std::make_unique_for_overwrite<char[]>(kChunkSize);
  std::memcpy(filling_.bytes.get() + filling_.used, data, size);
  filling_.used += size;
  filling_.blocks.push_back(size);
}

void WriteBehind::WriteFillingHere(std::unique_lock<std::mutex>& lock) {
  (void)lock;
  const std::int32_t code = WriteOut(filling_);
  filling_.used = 0;
  filling_.blocks.clear();
  if (code == 0) return;
  failure_ = code;
  throw EInOutError(code);
}

void WriteBehind::HandOff() {
  std::unique_lock<std::mutex> lock(mutex_);
  WaitUntilIdle(lock);
  ThrowFailure(lock);
  if (!thread_.joinable()) {
    try {
      thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
      // No thread to be had: the chunk is written here, as it would be without one.
      WriteFillingHere(lock);
      return;
    }
  }
  std::swap(filling_, inHand_);
  filling_.used = 0;
  filling_.blocks.clear();
  busy_ = true;
  lock.unlock();
  changed_.notify_all();
}

void WriteBehind::Settle() {
  std::unique_lock<std::mutex> lock(mutex_);
  WaitUntilIdle(lock);
  ThrowFailure(lock);
  // The rest is written here: the caller waits for it all the same.
  WriteFillingHere(lock);
}

std::int32_t WriteBehind::WriteOut(const Chunk& chunk) {
  const char* data = chunk.bytes.get();
  for (const std::size_t size : chunk.blocks) {
    if (discarding_) return 0;
    if (const std::int32_t code = files_->Write(handle_, data, size)) return code;
    data += size;
  }
  return 0;
}

void WriteBehind::WaitUntilIdle(std::unique_lock<std::mutex>& lock) {
  changed_.wait(lock, [this] { return !busy_; });
}

void WriteBehind::ThrowFailure(std::unique_lock<std::mutex>& lock) const {
  (void)lock;
  if (failure_ != 0) throw EInOutError(failure_);
}

void WriteBehind::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return busy_ || quit_; });
    if (!busy_) return;
    // The chunk in hand is the thread's alone while busy_, written without the lock.
    lock.unlock();
    const std::int32_t code = WriteOut(inHand_);
    lock.lock();
    if (!discarding_) failure_ = code;
    busy_ = false;
    changed_.notify_all();
  }
}

}  // namespace logconv
