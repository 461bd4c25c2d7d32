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
#include <utility>

#include "logconv/FileHandle.h"
#include "logconv/FileName.h"
#include "logconv/FileSystem.h"
#include "logconv/FileSystemPosixSeam.h"
#include "logconv/PosixErrors.h"

namespace logconv {

namespace {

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
  if (error == ENOENT && !IsDirectory(FolderOf(path))) return kErrorPathNotFound;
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

// A new file's name must be on the disk before the rewrite relies on the file: the log is
// truncated only once the work file can be found again after a power cut.
std::int32_t FlushFolderOf(const Text& name) {
  const FileHandle folder(OpenRetrying(FolderOf(name), O_RDONLY | O_DIRECTORY));
  // A folder that may be written but not read cannot be flushed; the file is usable all the same.
  if (!folder) return 0;
  if (::fsync(static_cast<int>(folder.Get())) == 0) return 0;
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

std::int32_t OpenForReading(const Text& name, FileHandle& opened) {
  if (HoldsNul(name)) return kErrorInvalidName;
  const int fd = OpenRetrying(name, O_RDONLY | O_NONBLOCK);
  if (fd < 0) {
    const int error = errno;
    // A socket, or a device without its driver, cannot be opened at all; it is no file either.
    struct stat info {};
    if (error == ENXIO && ::stat(name.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
      return kErrorAccessDenied;
    }
    return ErrorOfPath(error, name);
  }
  FileHandle file(fd);
  struct stat info {};
  if (::fstat(fd, &info) != 0) return WindowsErrorFromErrno(errno);
  // Only a plain file has an end: a pipe may never deliver one and a device such as
  // /dev/zero never does. A folder cannot be read as a file on Windows either.
  if (!S_ISREG(info.st_mode)) return kErrorAccessDenied;
  if (const auto error = LockWholeFile(fd, F_RDLCK)) return error;
  if (const auto error = StopNonBlocking(fd)) return error;
  opened = std::move(file);
  return 0;
}

std::int32_t OpenForWriting(const Text& name, FileHandle& opened) {
  if (HoldsNul(name)) return kErrorInvalidName;
  struct stat before {};
  const bool existed = ::stat(name.c_str(), &before) == 0;
  const int fd = OpenRetrying(name, O_WRONLY | O_CREAT | O_NONBLOCK);
  if (fd < 0) return ErrorOfPath(errno, name);
  FileHandle file(fd);
  struct stat info {};
  if (::fstat(fd, &info) != 0) return WindowsErrorFromErrno(errno);
  if (S_ISDIR(info.st_mode)) return kErrorAccessDenied;
  if (const auto error = LockWholeFile(fd, F_WRLCK)) return error;
  // Everything that can fail comes before the truncation, so that a failure always means
  // that the file still holds what it held: the rewrite then knows its work file is spare.
  if (const auto error = StopNonBlocking(fd)) return error;
  // Truncate only once the lock is ours, so a file in use elsewhere keeps its bytes. Devices
  // such as /dev/full cannot be truncated and need not be.
  if (S_ISREG(info.st_mode)) {
    if (::ftruncate(fd, 0) != 0) return WindowsErrorFromErrno(errno);
    // A file made here had no bytes to lose.
    if (!existed) {
      if (const auto error = FlushFolderOf(name)) return error;
    }
  }
  opened = std::move(file);
  return 0;
}

// An entry that is there and is neither a plain file nor a folder: a link (dangling or not),
// a pipe, a device or a socket.
bool IsSpecialEntry(const Text& name) {
  struct stat info {};
  return ::lstat(name.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
}

// Creates the file, or opens the plain file that is there; never through a link, never
// waiting for a pipe's reader.
int OpenCreatingOrExisting(const Text& name, bool& created) {
  constexpr int kFlags = O_WRONLY | O_NOFOLLOW | O_NONBLOCK;
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int fd = OpenRetrying(name, kFlags | O_CREAT | O_EXCL);
    if (fd >= 0 || errno != EEXIST) {
      created = fd >= 0;
      return fd;
    }
    const int existing = OpenRetrying(name, kFlags);
    // Removed between the two calls: try creating it again.
    if (existing >= 0 || errno != ENOENT) {
      created = false;
      return existing;
    }
  }
  errno = EEXIST;
  return -1;
}

std::function<void(const Text&)>& StepBeforeWorkFileOpen() {
  static std::function<void(const Text&)> step;
  return step;
}

std::int32_t OpenFreshForWriting(const Text& name, FileHandle& opened, bool& createdOut) {
  if (HoldsNul(name)) return kErrorInvalidName;
  // What is plainly not a file to write into is not even opened: opening a device can do
  // things of its own.
  if (IsSpecialEntry(name)) return kErrorFileExists;
  if (StepBeforeWorkFileOpen()) StepBeforeWorkFileOpen()(name);
  bool created = false;
  const int fd = OpenCreatingOrExisting(name, created);
  if (fd < 0) {
    const int error = errno;
    // A link (O_NOFOLLOW) or a pipe without a reader put there since the look above.
    if ((error == ELOOP || error == ENXIO || error == EEXIST) && IsSpecialEntry(name)) {
      return kErrorFileExists;
    }
    return ErrorOfPath(error, name);
  }
  FileHandle file(fd);
  struct stat info {};
  if (::fstat(fd, &info) != 0) return WindowsErrorFromErrno(errno);
  if (!S_ISREG(info.st_mode)) return kErrorFileExists;
  // The log itself may be this file, held open for reading: that must say 32 before
  // anything is said about its size.
  if (const auto error = LockWholeFile(fd, F_WRLCK)) return error;
  // Looked at on the file that is open and locked, so nothing can be swapped in between.
  if (::fstat(fd, &info) != 0) return WindowsErrorFromErrno(errno);
  if (info.st_size != 0 || info.st_nlink != 1) return kErrorFileExists;
  if (created) {
    if (const auto error = FlushFolderOf(name)) return error;
  }
  if (const auto error = StopNonBlocking(fd)) return error;
  opened = std::move(file);
  createdOut = created;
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
    FileHandle file;
    const auto error = OpenForReading(name, file);
    if (!error) handle = file.Release();
    return error;
  }

  std::int32_t OpenWrite(const Text& name, NativeHandle& handle) override {
    FileHandle file;
    const auto error = OpenForWriting(name, file);
    if (!error) handle = file.Release();
    return error;
  }

  std::int32_t OpenWriteFresh(const Text& name, NativeHandle& handle, bool& created) override {
    FileHandle file;
    const auto error = OpenFreshForWriting(name, file, created);
    if (!error) handle = file.Release();
    return error;
  }

  std::int32_t Truncate(NativeHandle handle) override {
    const int fd = static_cast<int>(handle);
    if (::ftruncate(fd, 0) != 0 || ::lseek(fd, 0, SEEK_SET) != 0) {
      return WindowsErrorFromErrno(errno);
    }
    return 0;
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
      if (n == 0) return kErrorWriteFault;  // the system took nothing and said nothing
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

  std::int32_t Close(NativeHandle handle) override { return CloseNativeHandle(handle); }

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

std::int32_t CloseNativeHandle(NativeHandle handle) noexcept {
  // Never retried: on Linux the descriptor is gone even when close reports EINTR.
  if (::close(static_cast<int>(handle)) == 0 || errno == EINTR) return 0;
  return WindowsErrorFromErrno(errno);
}

ScopedStepBeforeWorkFileOpen::ScopedStepBeforeWorkFileOpen(std::function<void(const Text&)> step) {
  StepBeforeWorkFileOpen() = std::move(step);
}

ScopedStepBeforeWorkFileOpen::~ScopedStepBeforeWorkFileOpen() {
  StepBeforeWorkFileOpen() = nullptr;
}

FileSystem& HostFileSystem() {
  static PosixFileSystem host;
  return host;
}

}  // namespace logconv
