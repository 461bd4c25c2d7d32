// POSIX only, for tests: a way in between the look at the work file's name and its opening,
// where another program could put a link or a pipe in its place, so that the open's own
// refusal can be seen.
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

}  // namespace logconv
