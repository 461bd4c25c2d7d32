// Messages of file-operation failures, chosen by code.
#include "logconv/base/InOutError.h"

namespace logconv {

// Picks the words for a failure code, which EInOutError's one-argument constructor stores as its
// message. Code 101 reads "Disk full", while 112 has no case and reads "I/O error 112".
Text InOutErrorMessage(std::int32_t code) {
  switch (code) {
    case kErrorFileNotFound:
      return "File not found";
    case kErrorPathNotFound:
      return "Invalid filename";
    case kErrorTooManyOpenFiles:
      return "Too many open files";
    case kErrorAccessDenied:
      return "File access denied";
    case kReadBeyondEndOfFile:
      return "Read beyond end of file";
    case kDiskFull:
      return "Disk full";
    case kInvalidNumericInput:
      return "Invalid numeric input";
    default:
      return "I/O error " + IntToText(code);
  }
}

}  // namespace logconv
