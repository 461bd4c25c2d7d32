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
  // The log and the work file look as kStoppedWriteBack, but no record says that the work file
  // was made for this log: an empty or short log begins as every rewrite does.
  kUnrecordedWriteBack,
  // The record beside the work file names another log: the work file is that log's.
  kOtherLogsWorkFile,
};

// What the bytes say: reads log and work, both open for reading at their first bytes, to
// their ends at most.
Leftover LeftoverOf(LineFile& log, LineFile& work);

// What the bytes and the work file's record say together, log and work open for reading at
// their first bytes: a stopped write-back only where the record names this very log and this
// very work file. For kOtherLogsWorkFile, otherLog gets the name the record gives.
Leftover JudgeLeftover(FileSystem& files, const Text& sourcePath, LineFile& log, LineFile& work,
                       Text& otherLog);

// Why a run is refused for the work file left beside the log at sourcePath, in words the
// operator can act on; otherLog is the log a kOtherLogsWorkFile was made for.
// program is the command the words give for finishing a stopped run.
Text LeftoverMessage(Leftover leftover, const Text& sourcePath, const Text& program,
                     const Text& otherLog = "");

// The work files that a run moved aside to erase them, and was stopped before it could
// ("temp.txt.erasing-..."), beside the log at sourcePath. One that holds exactly the log's bytes
// is that run's finished work file: it goes when erase is given (a run), and is let be by a
// check. Any other refuses the run (or the check) with 80, in words that name it. One that
// another run holds open is that run's, in the middle of its erasure, and no leftover.
void SeeToErasureLeftovers(FileSystem& files, const Text& sourcePath, std::size_t blockSize,
                           bool erase);

// Looks at the work file beside the log at sourcePath, which a run found holding data, and
// says what it is; with today's words when it cannot be looked at.
Text DescribeLeftover(FileSystem& files, const Text& sourcePath, std::size_t blockSize,
                      const Text& program);

}  // namespace logconv
