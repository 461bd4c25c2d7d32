// A file system that fills up on demand, for the rows that need a real full disk (POSIX only).
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "tests/support/OtherProgram.h"

namespace testing_support {

// Runs work in a child process with a fresh file system of the given size mounted on the
// folder mountPoint (which must exist) and made the current directory. The mount is the
// child's own: nobody else sees it, and it is gone with the child. The child takes a private
// mount namespace, and a user namespace when not run as root. An EInOutError thrown by work is
// brought back. Answers false in available when this machine lets no process do that.
ChildOutcome RunOnSmallFileSystem(const std::string& mountPoint, std::size_t bytes,
                                  const std::function<void()>& work, bool& available);

// Writes into the current directory until no byte more fits.
void FillTheDisk();

}  // namespace testing_support
