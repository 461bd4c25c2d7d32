// Finishing a run that was stopped while it wrote the log back, from the work file it left.
#pragma once

#include <cstddef>

#include "logconv/base/Text.h"
#include "logconv/files/FileSystem.h"
#include "logconv/rewrite/Leftover.h"
#include "logconv/rewrite/WorkFileName.h"

namespace logconv {

// Finishes the run that was stopped while it wrote the log at sourcePath back: with both files
// held, and only when the log is a beginning of the work file and the work file a whole
// rewrite, the log is refilled from it as a run's second pass does, and it is erased. A work
// file that was written back whole already is only erased. Anything else is refused with 80,
// and nothing is touched. Answers which of the two it was.
// program is the command a refusal's words give for finishing another log's run.
Leftover FinishStoppedRewrite(FileSystem& files, const Text& sourcePath, std::size_t blockSize,
                              const Text& program = kFinishingProgram);

}  // namespace logconv
