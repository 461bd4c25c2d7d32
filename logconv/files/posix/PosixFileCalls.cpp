// The POSIX calls the file layer is made of.
#include "logconv/files/posix/PosixFileCalls.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "logconv/system/PosixErrors.h"

namespace logconv {

bool IsDirectory(const Text& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

Text FolderOf(const Text& path) {
  const auto slash = path.rfind('/');
  if (slash == Text::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The last component of a path: the name of the entry within its folder.
Text LeafOf(const Text& path) {
  const auto slash = path.rfind('/');
  return slash == Text::npos ? path : path.substr(slash + 1);
}

// POSIX says ENOENT both for a missing file and for a missing folder on its path; Windows
// tells them apart, and so do the operator's messages.
std::int32_t ErrorOfPath(int error, const Text& path) {
  if (error == ENOENT && !IsDirectory(FolderOf(path))) return kErrorPathNotFound;
  return WindowsErrorFromErrno(error);
}

int OpenRetrying(const Text& name, int flags) {
  return RetryInterrupted([&] { return ::open(name.c_str(), flags | O_CLOEXEC, 0666); });
}

// A whole-file lock owned by this open file description. Unlike classic POSIX record locks,
// these conflict between two opens in one process too, which keeps the work file from ever
// being the log itself.
std::int32_t LockWholeFile(int fd, short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  if (::fcntl(fd, F_OFD_SETLK, &lock) == 0) return 0;
  if (errno == EAGAIN || errno == EACCES) return kErrorSharingViolation;
  return WindowsErrorFromErrno(errno);
}

// Makes a folder's entries durable. A folder that may be written but not read cannot be
// opened to be flushed (folder is empty then); a file made in it is usable all the same.
std::int32_t FlushOpenFolder(const Descriptor& folder) {
  if (!folder) return 0;
  if (::fsync(folder.Get()) == 0) return 0;
  // Some file systems cannot flush a folder; what they hold is then as durable as it gets.
  if (errno == EINVAL || errno == EROFS) return 0;
  return WindowsErrorFromErrno(errno);
}

// Files are opened without waiting, so that a pipe in a file's place cannot hang the program;
// once the file is known to be one that never blocks, reads and writes may wait as usual.
std::int32_t StopNonBlocking(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    return WindowsErrorFromErrno(errno);
  }
  return 0;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace logconv
