// The file layer on POSIX hosts: open(2), read(2), write(2), fsync(2), close(2), unlink(2),
// with open-file-description locks standing in for share modes.
// Only POSIX calls and their translation into Windows error codes live here.
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "logconv/FileSystem.h"
#include "logconv/PosixErrors.h"

namespace logconv {

namespace {

bool HoldsNul(const Text& name) {
  return name.find('\0') != Text::npos;
}

bool IsDirectory(const Text& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

Text FolderOf(const Text& path) {
  const auto slash = path.rfind('/');
  if (slash == Text::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// POSIX says ENOENT both for a missing file and for a missing folder on its path; Windows
// tells them apart, and so do the operator's messages.
std::int32_t ErrorOfPath(int error, const Text& path) {
  if (error == ENOENT && !IsDirectory(FolderOf(path))) return 3;
  return WindowsErrorFromErrno(error);
}

int OpenRetrying(const Text& name, int flags) {
  int fd;
  do {
    fd = ::open(name.c_str(), flags | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  return fd;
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

std::int32_t FlushFolderOf(const Text& name) {
  const int folder = OpenRetrying(FolderOf(name), O_RDONLY | O_DIRECTORY);
  // A folder that may be written but not read cannot be flushed; the file is usable all the same.
  if (folder < 0) return 0;
  const int result = ::fsync(folder);
  const int error = errno;
  ::close(folder);
  // Some file systems cannot flush a folder; what they hold is then as durable as it gets.
  if (result != 0 && error != EINVAL && error != EROFS) return WindowsErrorFromErrno(error);
  return 0;
}

// Opens, then locks; the descriptor is closed again on every failure.
std::int32_t OpenLocked(const Text& name, int flags, short lockType, int& fdOut) {
  if (HoldsNul(name)) return kErrorInvalidName;
  const int fd = OpenRetrying(name, flags);
  if (fd < 0) return ErrorOfPath(errno, name);
  auto closer = [](const int* p) { ::close(*p); };
  std::unique_ptr<const int, decltype(closer)> guard(&fd, closer);

  struct stat info {};
  if (::fstat(fd, &info) != 0) return WindowsErrorFromErrno(errno);
  // A folder can be opened for reading here, but not as a file on Windows.
  if (S_ISDIR(info.st_mode)) return 5;
  if (const auto error = LockWholeFile(fd, lockType)) return error;
  // Truncate only once the lock is ours, so a file in use elsewhere keeps its bytes. Devices
  // such as /dev/full cannot be truncated and need not be.
  if ((flags & O_WRONLY) && S_ISREG(info.st_mode) && ::ftruncate(fd, 0) != 0) {
    return WindowsErrorFromErrno(errno);
  }
  // A new file's name must be on the disk before the rewrite relies on the file: the log is
  // truncated only once the work file can be found again after a power cut.
  if ((flags & O_CREAT) && S_ISREG(info.st_mode)) {
    if (const auto error = FlushFolderOf(name)) return error;
  }
  guard.release();
  fdOut = fd;
  return 0;
}

bool HasWildcard(const Text& path) {
  return path.find_first_of("*?") != Text::npos;
}

// The first entry of the folder that matches the pattern decides, as the system's own
// find-first search does; wildcards count in the last component only.
bool FirstMatchIsFile(const Text& pattern) {
  const auto slash = pattern.rfind('/');
  const Text folder = FolderOf(pattern);
  const Text leaf = slash == Text::npos ? pattern : pattern.substr(slash + 1);
  if (slash != Text::npos && HasWildcard(pattern.substr(0, slash))) return false;
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
  if (!dir) return false;
  while (const dirent* entry = ::readdir(dir.get())) {
    const Text name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (::fnmatch(leaf.c_str(), name.c_str(), 0) == 0) {
      return !IsDirectory(folder + "/" + name);
    }
  }
  return false;
}

class PosixFileSystem final : public FileSystem {
 public:
  std::int32_t OpenRead(const Text& name, NativeHandle& handle) override {
    int fd = -1;
    const auto error = OpenLocked(name, O_RDONLY, F_RDLCK, fd);
    if (!error) handle = fd;
    return error;
  }

  std::int32_t OpenWrite(const Text& name, NativeHandle& handle) override {
    int fd = -1;
    const auto error = OpenLocked(name, O_WRONLY | O_CREAT, F_WRLCK, fd);
    if (!error) handle = fd;
    return error;
  }

  std::int32_t Read(NativeHandle handle, char* buffer, std::size_t size,
                    std::size_t& got) override {
    ssize_t n;
    do {
      n = ::read(static_cast<int>(handle), buffer, size);
    } while (n < 0 && errno == EINTR);
    if (n < 0) return WindowsErrorFromErrno(errno);
    got = static_cast<std::size_t>(n);
    return 0;
  }

  std::int32_t Write(NativeHandle handle, const char* data, std::size_t size) override {
    while (size > 0) {
      const ssize_t n = ::write(static_cast<int>(handle), data, size);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return WindowsErrorFromErrno(errno);
      if (n == 0) return 29;  // ERROR_WRITE_FAULT: the system took nothing and said nothing
      data += n;
      size -= static_cast<std::size_t>(n);
    }
    return 0;
  }

  std::int32_t Flush(NativeHandle handle) override {
    const int fd = static_cast<int>(handle);
    if (::fsync(fd) == 0) return 0;
    // Devices and pipes have nothing to make durable.
    if (errno == EINVAL || errno == EROFS) {
      struct stat info {};
      if (::fstat(fd, &info) == 0 && !S_ISREG(info.st_mode)) return 0;
    }
    return WindowsErrorFromErrno(errno);
  }

  std::int32_t Close(NativeHandle handle) override {
    // Never retried: on Linux the descriptor is gone even when close reports EINTR.
    if (::close(static_cast<int>(handle)) == 0 || errno == EINTR) return 0;
    return WindowsErrorFromErrno(errno);
  }

  std::int32_t Erase(const Text& name) override {
    if (HoldsNul(name)) return kErrorInvalidName;
    if (::unlink(name.c_str()) == 0) return 0;
    return ErrorOfPath(errno, name);
  }

  bool IsPresent(const Text& path) override {
    if (path.empty() || HoldsNul(path)) return false;
    if (HasWildcard(path)) return FirstMatchIsFile(path);
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
  }
};

}  // namespace

FileSystem& HostFileSystem() {
  static PosixFileSystem host;
  return host;
}

}  // namespace logconv
