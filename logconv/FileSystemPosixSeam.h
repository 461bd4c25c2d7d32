// POSIX only, for tests: ways in where another program could act while the work file is being
// opened: between the look at its name and its opening (a link or a pipe put in its place),
// and between its opening and its lock (another run that held it erasing it), so that the
// open's own refusal can be seen.
#pragma once

#include <functional>

#include "logconv/Text.h"

namespace logconv {

// Runs step (given the work file's name) at that point while it lives.
class ScopedStepBeforeWorkFileOpen {
 public:
  explicit ScopedStepBeforeWorkFileOpen(std::function<void(const Text&)> step);
  ~ScopedStepBeforeWorkFileOpen();
  ScopedStepBeforeWorkFileOpen(const ScopedStepBeforeWorkFileOpen&) = delete;
  ScopedStepBeforeWorkFileOpen& operator=(const ScopedStepBeforeWorkFileOpen&) = delete;
};

// Runs step (given the work file's name) between the work file's opening and its lock.
class ScopedStepBeforeWorkFileLock {
 public:
  explicit ScopedStepBeforeWorkFileLock(std::function<void(const Text&)> step);
  ~ScopedStepBeforeWorkFileLock();
  ScopedStepBeforeWorkFileLock(const ScopedStepBeforeWorkFileLock&) = delete;
  ScopedStepBeforeWorkFileLock& operator=(const ScopedStepBeforeWorkFileLock&) = delete;
};

}  // namespace logconv
