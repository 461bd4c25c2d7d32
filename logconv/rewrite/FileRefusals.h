// The failures of a run that quillbeck-cli words by what failed, not only by the system's code:
// the same code and the same message as the system's (the window shows those as they are), told
// apart by their kind.
#pragma once

#include "logconv/base/InOutError.h"

namespace logconv {

// The log could not be opened for writing: it is read-only, or on a disk that is.
class LogNotWritable : public EInOutError {
 public:
  explicit LogNotWritable(const EInOutError& cause) : EInOutError(cause) {}
};

// Another program holds the log open (32).
class LogHeldByAnother : public EInOutError {
 public:
  explicit LogHeldByAnother(const EInOutError& cause) : EInOutError(cause) {}
};

// No file could be made in the log's folder (its work file, or the record of it).
class WorkFilePlaceRefused : public EInOutError {
 public:
  explicit WorkFilePlaceRefused(const EInOutError& cause) : EInOutError(cause) {}
};

// The work file's name names a folder beside the log (5, as the system says it).
class WorkFileIsAFolder : public EInOutError {
 public:
  WorkFileIsAFolder() : EInOutError(kErrorAccessDenied) {}
};

// Whether the system refused to write (or to make a file): no right to, or a disk that takes
// no writing.
inline bool WritingRefused(const EInOutError& failure) {
  return failure.ErrorCode() == kErrorAccessDenied || failure.ErrorCode() == kErrorWriteProtect;
}

// Runs open, and throws the failure of opening the log as its kind: 32 as held, 5 (and the write
// protection of a disk) as not writable when forWriting.
template <typename Open>
void OpenTheLog(Open open, bool forWriting) {
  try {
    open();
  } catch (const EInOutError& failure) {
    if (failure.ErrorCode() == kErrorSharingViolation) throw LogHeldByAnother(failure);
    if (forWriting && WritingRefused(failure)) {
      throw LogNotWritable(failure);
    }
    throw;
  }
}

}  // namespace logconv
