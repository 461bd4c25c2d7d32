// Test helpers that stand for another program or another user at the same files.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace testing_support {

// What a piece of work did.
struct ChildOutcome {
  bool threw = false;
  std::int32_t code = 0;
  std::string message;
};

// Runs work where file permissions bind. On POSIX that is a child process which, when run as
// root, hands the folder to the unprivileged user "nobody" and becomes that user; on Windows
// the read-only attribute binds administrators too, so the work runs here. An EInOutError
// thrown by work is brought back.
ChildOutcome RunUnprivileged(const std::string& folder, const std::function<void()>& work);

// Holds the file open until destroyed, as another program that has the log open would:
// exclusive as a program writing it (others may not write, nor read), otherwise as a reader
// that lets others read but not write. On POSIX that is a second process with a lock; on
// Windows a second handle with those share modes, which the system treats alike whichever
// process holds it.
class LockHolder {
 public:
  LockHolder(const std::string& path, bool exclusive);
  ~LockHolder();
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

 private:
  std::intptr_t holder_;
};

}  // namespace testing_support
