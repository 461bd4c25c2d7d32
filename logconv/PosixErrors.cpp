// The one table from errno to Windows system error codes.
// Only POSIX-specific code lives here; it is built on POSIX hosts only.
#include "logconv/PosixErrors.h"

#include <cerrno>

namespace logconv {

std::int32_t WindowsErrorFromErrno(int error) {
  switch (error) {
    case ENOENT:
      return 2;  // ERROR_FILE_NOT_FOUND (3 when a folder is missing: caller)
    case ENOTDIR:
      return 3;  // ERROR_PATH_NOT_FOUND
    case EMFILE:
    case ENFILE:
      return 4;  // ERROR_TOO_MANY_OPEN_FILES
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return 5;  // ERROR_ACCESS_DENIED
    case EBADF:
      return 6;  // ERROR_INVALID_HANDLE
    case ENOMEM:
      return 8;  // ERROR_NOT_ENOUGH_MEMORY
    case EXDEV:
      return 17;  // ERROR_NOT_SAME_DEVICE
    case ENXIO:
    case ENODEV:
      return 21;  // ERROR_NOT_READY
    case EIO:
      return 1117;  // ERROR_IO_DEVICE
    case EAGAIN:
    case EBUSY:
    case ETXTBSY:
      return kErrorSharingViolation;
    case ENOLCK:
      return 33;  // ERROR_LOCK_VIOLATION
    case EEXIST:
      return 80;  // ERROR_FILE_EXISTS
    case EINVAL:
      return 87;  // ERROR_INVALID_PARAMETER
    case ENOSPC:
    case EDQUOT:
      return 112;  // ERROR_DISK_FULL
    case EFBIG:
      return 223;  // ERROR_FILE_TOO_LARGE
    case ENAMETOOLONG:
      return 206;  // ERROR_FILENAME_EXCED_RANGE
    case ELOOP:
      return 1921;  // ERROR_CANT_RESOLVE_FILENAME
    case EOPNOTSUPP:
      return 50;  // ERROR_NOT_SUPPORTED
    default:
      return 31;  // ERROR_GEN_FAILURE
  }
}

}  // namespace logconv
