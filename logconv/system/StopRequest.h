// A request to stop a run, made from a signal handler or another thread, and looked at by the
// run only where it can still stop with the log whole.
#pragma once

#include <atomic>

namespace logconv {

// Request may be called from a signal handler: it only stores to a lock-free atomic.
class StopRequest {
 public:
  void Request() noexcept { requested_.store(true, std::memory_order_relaxed); }
  bool Requested() const noexcept { return requested_.load(std::memory_order_relaxed); }
  // For the next run of a program that goes on.
  void Clear() noexcept { requested_.store(false, std::memory_order_relaxed); }

 private:
  static_assert(std::atomic<bool>::is_always_lock_free);
  std::atomic<bool> requested_{false};
};

}  // namespace logconv
