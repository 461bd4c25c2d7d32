// What a work file left beside a log says about the run that left it, in words the operator
// can act on.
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

}  // namespace logconv
