// Work run in a child process, with its failure brought back (POSIX only).
#pragma once

#include <functional>

#include "tests/OtherProgram.h"

namespace testing_support {

// Forks; in the child runs prepare, and when it answers true, work. An EInOutError thrown by
// work comes back in the outcome. prepared tells whether prepare answered true.
ChildOutcome RunInChild(const std::function<bool()>& prepare, const std::function<void()>& work,
                        bool& prepared);

}  // namespace testing_support
