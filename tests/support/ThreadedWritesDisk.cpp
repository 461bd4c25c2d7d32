// The host's file layer with its writes in the test's hands.
#include "tests/support/ThreadedWritesDisk.h"

#include <utility>

namespace testing_support {

std::vector<ThreadedWritesDisk::WriteSeen> ThreadedWritesDisk::Writes() {
  const std::lock_guard<std::mutex> lock(mutex_);
  return writes_;
}

void ThreadedWritesDisk::FailWrite(int n, std::int32_t code) {
  const std::lock_guard<std::mutex> lock(mutex_);
  failAt_ = n;
  failCode_ = code;
}

void ThreadedWritesDisk::HoldWrite(int n) {
  const std::lock_guard<std::mutex> lock(mutex_);
  holdAt_ = n;
}

void ThreadedWritesDisk::WaitUntilHeld() {
  std::unique_lock<std::mutex> lock(mutex_);
  // The condition is checked under the mutex before any sleep, so a hold that came first is not
  // missed.
  changed_.wait(lock, [this] { return held_; });
}

void ThreadedWritesDisk::LetGo() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    letGo_ = true;
  }
  // Notified after the mutex is released, so the woken write can take it straight away.
  changed_.notify_all();
}

void ThreadedWritesDisk::AtWrite(int n, std::function<void()> step) {
  const std::lock_guard<std::mutex> lock(mutex_);
  stepAt_ = n;
  step_ = std::move(step);
}

std::int32_t ThreadedWritesDisk::Write(logconv::NativeHandle handle, const char* data,
                                       std::size_t size) {
  std::unique_lock<std::mutex> lock(mutex_);
  writes_.push_back({size, std::this_thread::get_id()});
  // The size after the push is this write's number, counted from 1 across all threads and handles.
  const int n = static_cast<int>(writes_.size());
  if (n == holdAt_) {
    held_ = true;
    changed_.notify_all();
    // Waiting frees the mutex, without which LetGo could never set the flag this write waits for.
    changed_.wait(lock, [this] { return letGo_; });
  }
  // Called with the mutex held: a step that used a locking method of this object would block on
  // itself.
  if (n == stepAt_) step_();
  // A failed write returns before the disk is reached, yet stays in writes_.
  if (n == failAt_) return failCode_;
  lock.unlock();
  return disk_.Write(handle, data, size);
}

}  // namespace testing_support
