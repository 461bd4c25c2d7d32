// What a work file left beside a log says about the run that left it, and finishing a run that
// was stopped while it wrote the log back.
#pragma once

#include "logconv/base/Text.h"
#include "logconv/files/FileSystem.h"
#include "logconv/files/LineFile.h"

namespace logconv {

enum class Leftover {
  // The log is a byte-exact beginning of the work file, and the work file is a whole rewrite:
  // the run was stopped while it wrote the log back, and the work file is the only whole copy.
  kStoppedWriteBack,
  // The log holds exactly the work file's bytes: only the work file's erasure was left undone.
  kWrittenBack,
  // The log is whole, and the work file holds what a first pass over it writes, or the
  // beginning of it: the run was stopped before the log was touched.
  kStoppedFirstPass,
  // Neither can be told for sure.
  kUnknown,
};

// Reads log and work, both open for reading at their first bytes, to their ends at most.
Leftover LeftoverOf(LineFile& log, LineFile& work);

// Why a run is refused for the work file left beside the log at sourcePath, in words the
// operator can act on.
Text LeftoverMessage(Leftover leftover, const Text& sourcePath);

// Looks at the work file beside the log at sourcePath, which a run found holding data, and
// says what it is; with today's words when it cannot be looked at.
Text DescribeLeftover(FileSystem& files, const Text& sourcePath, std::size_t blockSize);

// Finishes the run that was stopped while it wrote the log at sourcePath back: with both files
// held, and only when the log is a beginning of the work file and the work file a whole
// rewrite, the log is refilled from it as a run's second pass does, and it is erased. A work
// file that was written back whole already is only erased. Anything else is refused with 80,
// and nothing is touched. Answers which of the two it was.
Leftover FinishStoppedRewrite(FileSystem& files, const Text& sourcePath, std::size_t blockSize);

}  // namespace logconv
