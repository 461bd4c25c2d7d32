// The file layer on POSIX hosts: open(2), read(2), write(2), fsync(2), close(2), unlink(2),
// with open-file-description locks standing in for share modes.
// Only POSIX calls and their translation into Windows error codes live here.
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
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
std::int32_t FlushOpenFolder(const FileHandle& folder) {
  if (!folder) return 0;
  if (::fsync(static_cast<int>(folder.Get())) == 0) return 0;
  // Some file systems cannot flush a folder; what they hold is then as durable as it gets.
  if (errno == EINVAL || errno == EROFS) return 0;
  return WindowsErrorFromErrno(errno);
}

// A new file's name must be on the disk before the rewrite relies on the file: the log is
// truncated only once the work file can be found again after a power cut.
std::int32_t FlushFolderOf(const Text& name) {
  return FlushOpenFolder(FileHandle(OpenRetrying(FolderOf(name), O_RDONLY | O_DIRECTORY)));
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

// Opens an existing plain file with access (O_RDONLY or O_WRONLY) and takes the lock of its
// kind; nothing is created or cut short, so that a caller about to rewrite the file can first
// make sure it is the file it read.
std::int32_t OpenPlainFile(const Text& name, int access, short lock, FileHandle& opened) {
  if (HoldsNul(name)) return kErrorInvalidName;
  const int fd = OpenRetrying(name, access | O_NONBLOCK);
  if (fd < 0) {
    const int error = errno;
    // A socket, a pipe without a reader, or a device without its driver cannot be opened at
    // all; it is no file either.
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
  if (const auto error = LockWholeFile(fd, lock)) return error;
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

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

#ifdef O_PATH
constexpr int kFolderOnly = O_PATH | O_DIRECTORY;
#else
constexpr int kFolderOnly = O_RDONLY | O_DIRECTORY;
#endif

// Where the work file lies: its folder, held open from the work file's creation to its
// erasure, and its name in there. Every later look at the work file's name goes through the
// folder that was held, so a folder renamed meanwhile (with a new one made under its old name)
// changes nothing the run does.
struct WorkFilePlace {
  FileHandle folder;
  Text leaf;
  Text name;  // as given, for the messages about missing folders

  int Folder() const { return static_cast<int>(folder.Get()); }
};

std::int32_t OpenPlace(const Text& name, WorkFilePlace& place) {
  place.leaf = LeafOf(name);
  place.name = name;
  place.folder = FileHandle(OpenRetrying(FolderOf(name), kFolderOnly));
  if (!place.folder) return ErrorOfPath(errno, name);
  return 0;
}

std::int32_t StatInPlace(const WorkFilePlace& place, struct stat& info) {
  if (::fstatat(place.Folder(), place.leaf.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) return 0;
  return ErrorOfPath(errno, place.name);
}

// 0 while the place names the file open as fd; 2 when nothing is there by that name; the
// failure's code, or kErrorFileInvalid when another entry has taken the name.
std::int32_t NamesOpenFile(const WorkFilePlace& place, int fd) {
  struct stat open {};
  struct stat named {};
  if (::fstat(fd, &open) != 0) return WindowsErrorFromErrno(errno);
  if (const auto error = StatInPlace(place, named)) return error;
  return SameFile(open, named) ? 0 : kErrorFileInvalid;
}

// The steps a test has put in at each moment of the work file's opening.
std::function<void(const Text&)>& WorkFileStep(WorkFileMoment moment) {
  static std::function<void(const Text&)> steps[5];
  return steps[static_cast<int>(moment)];
}

void RunWorkFileStep(WorkFileMoment moment, const Text& name) {
  if (const auto& step = WorkFileStep(moment)) step(name);
}

#ifdef RENAME_NOREPLACE
// Renames within the held folder, never over an entry that is there.
int RenameNoReplace(const WorkFilePlace& place, const Text& from, const Text& to) {
  return ::renameat2(place.Folder(), from.c_str(), place.Folder(), to.c_str(), RENAME_NOREPLACE);
}

// Moves the entry named by the place to a name of this process's own beside it, found free;
// answers that name, or empty with errno set.
Text MoveAside(const WorkFilePlace& place) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const Text aside =
        place.leaf + ".erasing-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
    if (RenameNoReplace(place, place.leaf, aside) == 0) return aside;
    if (errno != EEXIST) return {};
  }
  errno = EEXIST;
  return {};
}
#endif

// Takes away the name of a file this run made and holds, and never another program's file
// that has taken that name meanwhile. The file is first moved to a name of its own and looked
// at there, where nothing else can put a file, so that only it is erased; a file that turns
// out to be another's goes back under the name, or stays where it is when another has taken
// the name by then (leftAs).
std::int32_t EraseIfNamesOpenFile(const WorkFilePlace& place, int fd, Text& leftAs) {
  const std::int32_t named = NamesOpenFile(place, fd);
  if (named == kErrorFileNotFound) return 0;
  if (named) return named;
  RunWorkFileStep(WorkFileMoment::kBeforeErase, place.name);
#ifdef RENAME_NOREPLACE
  const Text aside = MoveAside(place);
  if (!aside.empty()) {
    RunWorkFileStep(WorkFileMoment::kMovedAside, place.name);
    // What was moved goes back under its name, unless another has taken the name by then.
    const auto putBack = [&] {
      if (RenameNoReplace(place, aside, place.leaf) != 0) leftAs = aside;
    };
    struct stat open {};
    struct stat found {};
    if (::fstat(fd, &open) != 0 ||
        ::fstatat(place.Folder(), aside.c_str(), &found, AT_SYMLINK_NOFOLLOW) != 0) {
      const int error = errno;
      putBack();
      return WindowsErrorFromErrno(error);
    }
    if (!SameFile(open, found)) {
      putBack();
      return kErrorFileInvalid;
    }
    if (::unlinkat(place.Folder(), aside.c_str(), 0) == 0) return 0;
    const int error = errno;
    // Our own file, which could not go: back under its name, where the operator knows it.
    putBack();
    return ErrorOfPath(error, place.name);
  }
  if (errno == ENOENT) return 0;
  // A file system without the rename that never replaces: the look above has to do.
  if (errno != EINVAL && errno != ENOSYS) return ErrorOfPath(errno, place.name);
#endif
  (void)leftAs;
  if (::unlinkat(place.Folder(), place.leaf.c_str(), 0) == 0 || errno == ENOENT) return 0;
  return ErrorOfPath(errno, place.name);
}

// Gives the entry of the place the leaf to in the same folder, never over an entry there (80).
// Where the file system cannot rename so, a second name is made (which is refused when the
// name is taken) and the first taken away.
std::int32_t RenameNoReplacing(const WorkFilePlace& place, const Text& to) {
#ifdef RENAME_NOREPLACE
  if (RenameNoReplace(place, place.leaf, to) == 0) return 0;
  if (errno == EEXIST) return kErrorFileExists;
  if (errno != EINVAL && errno != ENOSYS) return ErrorOfPath(errno, place.name);
#endif
  if (::linkat(place.Folder(), place.leaf.c_str(), place.Folder(), to.c_str(), 0) != 0) {
    return errno == EEXIST ? kErrorFileExists : ErrorOfPath(errno, place.name);
  }
  if (::unlinkat(place.Folder(), place.leaf.c_str(), 0) != 0) return ErrorOfPath(errno, place.name);
  return 0;
}

// A new work file's name must be on the disk before the rewrite relies on the file.
std::int32_t FlushFolder(const WorkFilePlace& place) {
  const FileHandle folder(::openat(place.Folder(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  const std::int32_t error = FlushOpenFolder(folder);
  if (error == 0 && folder) RunWorkFileStep(WorkFileMoment::kFolderFlushed, place.name);
  return error;
}

// An entry that is there and is neither a plain file nor a folder: a link (dangling or not),
// a pipe, a device or a socket.
bool IsSpecialEntry(const WorkFilePlace& place) {
  struct stat info {};
  return StatInPlace(place, info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
}

int OpenInPlace(const WorkFilePlace& place, int flags) {
  return RetryInterrupted(
      [&] { return ::openat(place.Folder(), place.leaf.c_str(), flags | O_CLOEXEC, 0666); });
}

// Creates the file, or opens the plain file that is there; never through a link, never
// waiting for a pipe's reader.
int OpenCreatingOrExisting(const WorkFilePlace& place, bool& created) {
  // Read as well as written: the second pass reads it back through the same handle.
  constexpr int kFlags = O_RDWR | O_NOFOLLOW | O_NONBLOCK;
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int fd = OpenInPlace(place, kFlags | O_CREAT | O_EXCL);
    if (fd >= 0 || errno != EEXIST) {
      created = fd >= 0;
      return fd;
    }
    const int existing = OpenInPlace(place, kFlags);
    // Removed between the two calls: try creating it again.
    if (existing >= 0 || errno != ENOENT) {
      created = false;
      return existing;
    }
  }
  errno = EEXIST;
  return -1;
}

// Locks the opened work file and makes sure it is one to write into: a plain file of 0
// bytes whose only name is the one it was opened by.
std::int32_t CheckFreshAndHold(const WorkFilePlace& place, int fd, bool created, bool mayHoldData) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return WindowsErrorFromErrno(errno);
  if (!S_ISREG(info.st_mode)) return kErrorFileExists;
  RunWorkFileStep(WorkFileMoment::kBeforeLock, place.name);
  // The log itself may be this file, held open for reading: that must say 32 before
  // anything is said about its size.
  if (const auto error = LockWholeFile(fd, F_WRLCK)) return error;
  // Looked at on the file that is open and locked, so nothing can be swapped in between.
  if (::fstat(fd, &info) != 0) return WindowsErrorFromErrno(errno);
  // Another run that held this empty file has just erased it, or put another in its place:
  // writing here would write into a file nobody can find. That run was first; this one waits
  // its turn as for any file in use.
  if (info.st_nlink == 0) return kErrorSharingViolation;
  if ((info.st_size != 0 && !mayHoldData) || info.st_nlink != 1) return kErrorFileExists;
  if (const auto named = NamesOpenFile(place, fd)) {
    return named == kErrorFileInvalid || named == kErrorFileNotFound ? kErrorSharingViolation
                                                                     : named;
  }
  if (created) {
    if (const auto error = FlushFolder(place)) return error;
  }
  return StopNonBlocking(fd);
}

std::int32_t OpenFreshForWriting(const Text& name, FileHandle& opened, WorkFilePlace& place,
                                 bool& createdOut, bool mayHoldData) {
  if (HoldsNul(name)) return kErrorInvalidName;
  if (const auto error = OpenPlace(name, place)) return error;
  // What is plainly not a file to write into is not even opened: opening a device can do
  // things of its own.
  if (IsSpecialEntry(place)) return kErrorFileExists;
  RunWorkFileStep(WorkFileMoment::kBeforeOpen, name);
  bool created = false;
  const int fd = OpenCreatingOrExisting(place, created);
  if (fd < 0) {
    const int error = errno;
    // A link (O_NOFOLLOW) or a pipe without a reader put there since the look above.
    if ((error == ELOOP || error == ENXIO || error == EEXIST) && IsSpecialEntry(place)) {
      return kErrorFileExists;
    }
    // A folder where a file to replace is wanted is no file to replace either.
    if (error == EISDIR && mayHoldData) return kErrorFileExists;
    return ErrorOfPath(error, name);
  }
  FileHandle file(fd);
  const std::int32_t error = CheckFreshAndHold(place, fd, created, mayHoldData);
  // A file made here and failed on goes again, unless another run holds it by now (32): then
  // it is that run's work file, not this one's.
  if (error && created && error != kErrorSharingViolation) {
    Text leftAs;
    (void)EraseIfNamesOpenFile(place, fd, leftAs);
  }
  if (error) return error;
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
  const Text leaf = LeafOf(pattern);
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
    const auto error = OpenPlainFile(name, O_RDONLY, F_RDLCK, file);
    if (!error) handle = file.Release();
    return error;
  }

  std::int32_t OpenWrite(const Text& name, NativeHandle& handle) override {
    FileHandle file;
    const auto error = OpenForWriting(name, file);
    if (!error) handle = file.Release();
    return error;
  }

  std::int32_t OpenRewrite(const Text& name, NativeHandle& handle) override {
    FileHandle file;
    const auto error = OpenPlainFile(name, O_RDWR, F_WRLCK, file);
    if (!error) handle = file.Release();
    return error;
  }

  std::int32_t OpenWriteFresh(const Text& name, NativeHandle& handle, bool& created) override {
    return OpenHeld(name, handle, created, /*mayHoldData=*/false);
  }

  std::int32_t OpenReplace(const Text& name, NativeHandle& handle, bool& created) override {
    return OpenHeld(name, handle, created, /*mayHoldData=*/true);
  }

  std::int32_t Truncate(NativeHandle handle) override {
    const int fd = static_cast<int>(handle);
    if (::ftruncate(fd, 0) != 0 || ::lseek(fd, 0, SEEK_SET) != 0) {
      return WindowsErrorFromErrno(errno);
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_APPEND) != 0) {
      return WindowsErrorFromErrno(errno);
    }
    return 0;
  }

  std::int32_t Rewind(NativeHandle handle) override {
    if (::lseek(static_cast<int>(handle), 0, SEEK_SET) != 0) return WindowsErrorFromErrno(errno);
    return 0;
  }

  std::int32_t Identify(NativeHandle handle, FileIdentity& identity) override {
    struct stat info {};
    if (::fstat(static_cast<int>(handle), &info) != 0) return WindowsErrorFromErrno(errno);
    identity.volume = static_cast<std::uint64_t>(info.st_dev);
    identity.file = static_cast<std::uint64_t>(info.st_ino);
    identity.size = static_cast<std::int64_t>(info.st_size);
    identity.modified = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 +
                        static_cast<std::int64_t>(info.st_mtim.tv_nsec);
    identity.changed = static_cast<std::int64_t>(info.st_ctim.tv_sec) * 1000000000 +
                       static_cast<std::int64_t>(info.st_ctim.tv_nsec);
    identity.names = static_cast<std::uint64_t>(info.st_nlink);
    return 0;
  }

  std::int32_t Read(NativeHandle handle, char* buffer, std::size_t size,
                    std::size_t& got) override {
    const ssize_t n =
        RetryInterrupted([&] { return ::read(static_cast<int>(handle), buffer, size); });
    if (n < 0) return WindowsErrorFromErrno(errno);
    got = static_cast<std::size_t>(n);
    return 0;
  }

  std::int32_t Write(NativeHandle handle, const char* data, std::size_t size) override {
    while (size > 0) {
      const ssize_t n =
          RetryInterrupted([&] { return ::write(static_cast<int>(handle), data, size); });
      if (n < 0) return WindowsErrorFromErrno(errno);
      if (n == 0) return kErrorWriteFault;  // the system took nothing and said nothing
      data += n;
      size -= static_cast<std::size_t>(n);
      StartWritingBack(handle, static_cast<std::size_t>(n));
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
    places_.erase(handle);
    unsentBytes_.erase(handle);
    return CloseNativeHandle(handle);
  }

  std::int32_t Erase(const Text& name) override {
    if (HoldsNul(name)) return kErrorInvalidName;
    if (::unlink(name.c_str()) == 0) return 0;
    return ErrorOfPath(errno, name);
  }

  // A work file is never reached through a link, and is looked for in the folder it was made
  // in; any other file (the log, which may be given through a link) by its name as it is.
  std::int32_t Names(const Text& name, NativeHandle handle) override {
    if (HoldsNul(name)) return kErrorInvalidName;
    const auto found = places_.find(handle);
    if (found != places_.end()) return NamesOpenFile(found->second, static_cast<int>(handle));
    struct stat open {};
    struct stat named {};
    if (::fstat(static_cast<int>(handle), &open) != 0) return WindowsErrorFromErrno(errno);
    if (::stat(name.c_str(), &named) != 0) return ErrorOfPath(errno, name);
    return SameFile(open, named) ? 0 : kErrorFileInvalid;
  }

  std::int32_t EraseOpen(const Text& name, NativeHandle handle, Text& leftAs) override {
    const WorkFilePlace* place = nullptr;
    WorkFilePlace byName;
    if (const auto error = PlaceOf(name, handle, byName, place)) return error;
    return EraseIfNamesOpenFile(*place, static_cast<int>(handle), leftAs);
  }

  std::int32_t RenameOpen(const Text& name, NativeHandle handle, const Text& newName) override {
    if (HoldsNul(name) || HoldsNul(newName)) return kErrorInvalidName;
    const auto found = places_.find(handle);
    if (found == places_.end()) return kErrorInvalidHandle;
    WorkFilePlace& place = found->second;
    if (FolderOf(newName) != FolderOf(name)) return kErrorNotSameDevice;
    if (const auto named = NamesOpenFile(place, static_cast<int>(handle))) return named;
    const Text leaf = LeafOf(newName);
    if (const auto error = RenameNoReplacing(place, leaf)) return error;
    place.leaf = leaf;
    place.name = newName;
    return FlushFolder(place);
  }

  std::int32_t CopyPermissions(NativeHandle from, NativeHandle to) override {
    struct stat info {};
    if (::fstat(static_cast<int>(from), &info) != 0 ||
        ::fchmod(static_cast<int>(to), info.st_mode & 07777) != 0) {
      return WindowsErrorFromErrno(errno);
    }
    return 0;
  }

  bool IsPresent(const Text& path) override {
    if (path.empty() || HoldsNul(path)) return false;
    if (HasWildcard(path)) return FirstMatchIsFile(path);
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
  }

 private:
  std::int32_t OpenHeld(const Text& name, NativeHandle& handle, bool& created, bool mayHoldData) {
    FileHandle file;
    WorkFilePlace place;
    const auto error = OpenFreshForWriting(name, file, place, created, mayHoldData);
    if (error) return error;
    handle = file.Release();
    places_[handle] = std::move(place);
    return 0;
  }

  // A work file is looked for in the folder it was made in; any other file in the folder its
  // name names now, opened into byName.
  std::int32_t PlaceOf(const Text& name, NativeHandle handle, WorkFilePlace& byName,
                       const WorkFilePlace*& place) {
    if (HoldsNul(name)) return kErrorInvalidName;
    const auto found = places_.find(handle);
    if (found != places_.end()) {
      place = &found->second;
      return 0;
    }
    place = &byName;
    return OpenPlace(name, byName);
  }

  // A rewrite ends by waiting for its files to reach the disk. Left to itself, the system
  // starts writing them only when that wait begins, or when much is waiting, so the processor's
  // work and the disk's take turns; asked to start at every few megabytes, the disk writes
  // while the rewrite goes on, and the wait at the end is short. Only a hint: the flush still
  // makes everything durable, and where the system has no such call nothing changes.
  void StartWritingBack(NativeHandle handle, std::size_t written) {
#ifdef SYNC_FILE_RANGE_WRITE
    constexpr std::size_t kWriteBackStep = std::size_t{4} << 20;
    std::size_t& unsent = unsentBytes_[handle];
    unsent += written;
    if (unsent < kWriteBackStep) return;
    unsent = 0;
    ::sync_file_range(static_cast<int>(handle), 0, 0, SYNC_FILE_RANGE_WRITE);
#else
    (void)handle;
    (void)written;
#endif
  }

  // The folders of the work files open now, by their handles.
  std::map<NativeHandle, WorkFilePlace> places_;
  // Bytes written through each handle since its writing back was last started.
  std::map<NativeHandle, std::size_t> unsentBytes_;
};

}  // namespace

std::int32_t CloseNativeHandle(NativeHandle handle) noexcept {
  // Never retried: on Linux the descriptor is gone even when close reports EINTR.
  if (::close(static_cast<int>(handle)) == 0 || errno == EINTR) return 0;
  return WindowsErrorFromErrno(errno);
}

ScopedWorkFileStep::ScopedWorkFileStep(WorkFileMoment moment, std::function<void(const Text&)> step)
    : moment_(moment) {
  WorkFileStep(moment_) = std::move(step);
}

ScopedWorkFileStep::~ScopedWorkFileStep() {
  WorkFileStep(moment_) = nullptr;
}

FileSystem& HostFileSystem() {
  static PosixFileSystem host;
  return host;
}

}  // namespace logconv
