// Messages of file-operation failures, chosen by code.
#include "logconv/InOutError.h"

namespace logconv {

// Turns a failure code into the text that EInOutError carries: its constructor passes the code
// here and keeps the number beside the message for ErrorCode(). Only the code comes in, so a name
// such as temp.txt is fixed wording, not taken from the failing call.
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
    case kErrorFileExists:
      return "The work file \"temp.txt\" already exists in the log's folder and is not empty, "
             "or is not a plain file. It may hold the whole log of an interrupted run: look at "
             "it, move it away, and try again";
    case kErrorInvalidParameter:
      return "The text for \"other\" must not contain a line end or Ctrl-Z";
    case kReadBeyondEndOfFile:
      return "Read beyond end of file";
    case kDiskFull:
      return "Disk full";
    case kInvalidNumericInput:
      return "Invalid numeric input";
    // The codes of a misused LineFile land here too: kFileNotOpen gives "I/O error 103".
    default:
      return "I/O error " + IntToText(code);
  }
}

}  // namespace logconv
