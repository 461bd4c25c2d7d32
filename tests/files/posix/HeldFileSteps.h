// Steps of a test at the moments where another program could act on a file the run holds,
// run by the tests' own build of the POSIX file layer. POSIX only.
#pragma once

#include <functional>

#include "logconv/base/Text.h"
#include "logconv/files/posix/HeldFileSeam.h"

namespace testing_support {

// While it lives, step runs at every moment of its kind, given the held file's name; steps of
// other kinds put in place around it run at theirs.
class ScopedHeldFileStep {
 public:
  ScopedHeldFileStep(logconv::HeldFileMoment moment,
                     std::function<void(const logconv::Text&)> step);
  ~ScopedHeldFileStep();
  ScopedHeldFileStep(const ScopedHeldFileStep&) = delete;
  ScopedHeldFileStep& operator=(const ScopedHeldFileStep&) = delete;

 private:
  logconv::HeldFileMoment moment_;
  std::function<void(const logconv::Text&)> previous_;
};

}  // namespace testing_support
