// The one table from errno to Windows system error codes.
// Only POSIX-specific code lives here; it is built on POSIX hosts only.
#include "logconv/system/PosixErrors.h"

#include <cerrno>

namespace logconv {

std::int32_t WindowsErrorFromErrno(int error) {
  switch (error) {
    case ENOENT:
      return kErrorFileNotFound;  // (3 when a folder is missing: caller)
    case ENOTDIR:
      return kErrorPathNotFound;
    case EMFILE:
    case ENFILE:
      return kErrorTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return kErrorAccessDenied;
    case EBADF:
      return kErrorInvalidHandle;
    case ENOMEM:
      return kErrorNotEnoughMemory;
    case EXDEV:
      return kErrorNotSameDevice;
    case ENXIO:
    case ENODEV:
      return kErrorNotReady;
    case EIO:
      return kErrorIoDevice;
    case EAGAIN:
    case EBUSY:
    case ETXTBSY:
      return kErrorSharingViolation;
    case ENOLCK:
      return kErrorLockViolation;
    case EEXIST:
      return kErrorFileExists;
    case EINVAL:
      return kErrorInvalidParameter;
    case ENOSPC:
    case EDQUOT:
      return kErrorDiskFull;
    case EFBIG:
      return kErrorFileTooLarge;
    case ENAMETOOLONG:
      return kErrorFilenameExcedRange;
    case ELOOP:
      return kErrorCantResolveFilename;
    case EOPNOTSUPP:
      return kErrorNotSupported;
    default:
      return kErrorGenFailure;
  }
}

}  // namespace logconv
