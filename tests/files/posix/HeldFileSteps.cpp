// The tests' side of the held-file moments: the steps in place, by moment.
#include "tests/files/posix/HeldFileSteps.h"

#include <utility>

namespace testing_support {

namespace {

constexpr int kMoments = 5;

std::function<void(const logconv::Text&)>& StepAt(logconv::HeldFileMoment moment) {
  static std::function<void(const logconv::Text&)> steps[kMoments];
  return steps[static_cast<int>(moment)];
}

}  // namespace

ScopedHeldFileStep::ScopedHeldFileStep(logconv::HeldFileMoment moment,
                                       std::function<void(const logconv::Text&)> step)
    : moment_(moment), previous_(std::exchange(StepAt(moment), std::move(step))) {}

ScopedHeldFileStep::~ScopedHeldFileStep() {
  StepAt(moment_) = std::move(previous_);
}

}  // namespace testing_support

namespace logconv {

void ReachHeldFileMoment(HeldFileMoment moment, const Text& name) {
  // A copy: a step may end its own scope's wish to run again, never its own running.
  const auto step = testing_support::StepAt(moment);
  if (step) step(name);
}

}  // namespace logconv
