// The Windows system error codes that the program speaks on every platform, by name. On
// Windows they come from the system as they are; on POSIX hosts the file layer maps errno
// onto them, so that the operator reads the same messages everywhere.
#pragma once

#include <cstdint>

namespace logconv {

enum : std::int32_t {
  kErrorFileNotFound = 2,
  kErrorPathNotFound = 3,
  kErrorTooManyOpenFiles = 4,
  kErrorAccessDenied = 5,
  kErrorInvalidHandle = 6,
  kErrorNotEnoughMemory = 8,
  kErrorInvalidData = 13,  // raised by the rewrite for a log it would damage
  kErrorNotSameDevice = 17,
  kErrorWriteProtect = 19,
  kErrorNotReady = 21,
  kErrorWriteFault = 29,
  kErrorReadFault = 30,
  kErrorGenFailure = 31,
  kErrorSharingViolation = 32,
  kErrorLockViolation = 33,
  kErrorNotSupported = 50,
  kErrorFileExists = 80,        // raised for a "temp.txt" that holds data or is no plain file
  kErrorInvalidParameter = 87,  // raised for a fixed text that would break the log's lines
  kErrorDiskFull = 112,
  kErrorInvalidName = 123,
  kErrorFilenameExcedRange = 206,
  kErrorFileTooLarge = 223,
  // A run stopped on request (Ctrl-C, the end of a session) while the log was still whole.
  kErrorOperationAborted = 995,
  // The name no longer names the file that was opened: another program put another in its place.
  kErrorFileInvalid = 1006,
  kErrorIoDevice = 1117,
  kErrorCantResolveFilename = 1921,
};

}  // namespace logconv
