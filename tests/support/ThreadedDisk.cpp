// The host's file layer with its threads' calls in the test's hands.
#include "tests/support/ThreadedDisk.h"

#include <utility>

namespace testing_support {

std::vector<ThreadedDisk::WriteSeen> ThreadedDisk::Writes() {
  const std::lock_guard<std::mutex> lock(mutex_);
  return writes_;
}

// Only one write can be set to fail: a second call replaces the first, and 0 matches no write, as
// the count begins at 1.
void ThreadedDisk::FailWrite(int n, std::int32_t code) {
  const std::lock_guard<std::mutex> lock(mutex_);
  failAt_ = n;
  failCode_ = code;
}

void ThreadedDisk::HoldWrite(int n) {
  const std::lock_guard<std::mutex> lock(mutex_);
  holdAt_ = n;
}

void ThreadedDisk::WaitUntilHeld() {
  std::unique_lock<std::mutex> lock(mutex_);
  // held_ is never set back, so this returns at once if the write was held before the call.
  changed_.wait(lock, [this] { return held_; });
}

void ThreadedDisk::LetGo() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    // letGo_ stays true, so a write held later passes without stopping.
    letGo_ = true;
  }
  changed_.notify_all();
}

void ThreadedDisk::AtWrite(int n, std::function<void()> step) {
  const std::lock_guard<std::mutex> lock(mutex_);
  stepAt_ = n;
  step_ = std::move(step);
}

// Notes the write first, so a failed or held one is counted too. The hold, the step and the
// failure are then tried in that order, and one write may meet all three.
std::int32_t ThreadedDisk::Write(logconv::NativeHandle handle, const char* data, std::size_t size) {
  std::unique_lock<std::mutex> lock(mutex_);
  writes_.push_back({size, std::this_thread::get_id()});
  const int n = static_cast<int>(writes_.size());
  if (n == holdAt_) {
    held_ = true;
    changed_.notify_all();
    // The wait gives up the mutex, so LetGo can take it and other threads can write meanwhile.
    // This write keeps its own n.
    changed_.wait(lock, [this] { return letGo_; });
  }
  // The step runs with the mutex held, so it must not call methods here that lock it, such as
  // Writes or LetGo.
  if (n == stepAt_) step_();
  if (n == failAt_) return failCode_;
  // The real write runs unlocked, so a slow one does not hold up the other threads' calls.
  lock.unlock();
  return disk_.Write(handle, data, size);
}

std::vector<ThreadedDisk::ReadAtSeen> ThreadedDisk::ReadsAt() {
  const std::lock_guard<std::mutex> lock(mutex_);
  return readsAt_;
}

void ThreadedDisk::FailReadAtByte(std::int64_t offset, std::int32_t code) {
  const std::lock_guard<std::mutex> lock(mutex_);
  failReadAt_[offset] = code;
}

void ThreadedDisk::AtReadAt(int n, std::function<void()> step) {
  const std::lock_guard<std::mutex> lock(mutex_);
  readAtStepAt_ = n;
  readAtStep_ = std::move(step);
}

std::int32_t ThreadedDisk::ReadAt(logconv::NativeHandle handle, std::int64_t offset, char* buffer,
                                  std::size_t size, std::size_t& got) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    readsAt_.push_back({offset, std::this_thread::get_id()});
    // This step, too, runs under the mutex and must not call FailReadAtByte or ReadsAt.
    if (static_cast<int>(readsAt_.size()) == readAtStepAt_) readAtStep_();
    // Finds the first failing byte at or after offset and checks that it lies before the read's
    // end. With byte 100 failing, a read of 36 bytes at 64 ends at 99 and passes; one of 37 fails.
    const auto failing = failReadAt_.lower_bound(offset);
    if (failing != failReadAt_.end() && failing->first < offset + static_cast<std::int64_t>(size)) {
      return failing->second;
    }
  }
  return disk_.ReadAt(handle, offset, buffer, size, got);
}

}  // namespace testing_support
