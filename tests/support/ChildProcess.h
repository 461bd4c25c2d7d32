// Work run in a child process, with its failure brought back (POSIX only).
#pragma once

#include <functional>
#include <vector>

#include "tests/support/OtherProgram.h"

namespace testing_support {

// Forks; in the child runs prepare, and when it answers true, work. An EInOutError thrown by
// work comes back in the outcome. prepared tells whether prepare answered true.
ChildOutcome RunInChild(const std::function<bool()>& prepare, const std::function<void()>& work,
                        bool& prepared);

// Forks one child for each entry of work and lets them all start at the same moment, as two
// windows or two scripts started at once would. Each child ends with what its work answers;
// the answer is its exit status, or -1 for a child that did not end by itself.
std::vector<int> RunTogether(const std::vector<std::function<int()>>& work);

}  // namespace testing_support
