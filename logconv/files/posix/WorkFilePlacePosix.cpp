// The place of a file that a run makes and holds, on POSIX.
#include "logconv/files/posix/WorkFilePlacePosix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "logconv/files/FileName.h"
#include "logconv/files/FileSystem.h"
#include "logconv/files/HeldFileRule.h"
#include "logconv/files/posix/HeldFileSeam.h"
#include "logconv/files/posix/PosixFileCalls.h"
#include "logconv/system/PosixErrors.h"

namespace logconv {

#ifdef O_PATH
constexpr int kFolderOnly = O_PATH | O_DIRECTORY;
#else
constexpr int kFolderOnly = O_RDONLY | O_DIRECTORY;
#endif

std::int32_t OpenPlace(const Text& name, WorkFilePlace& place) {
  place.leaf = LeafOf(name);
  place.name = name;
  place.folder = Descriptor(OpenRetrying(FolderOf(name), kFolderOnly));
  if (!place.folder) return ErrorOfPath(errno, name);
  return 0;
}

static std::int32_t StatInPlace(const WorkFilePlace& place, struct stat& info) {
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

#ifdef RENAME_NOREPLACE
// Renames within the held folder, never over an entry that is there.
static int RenameNoReplace(const WorkFilePlace& place, const Text& from, const Text& to) {
  return ::renameat2(place.Folder(), from.c_str(), place.Folder(), to.c_str(), RENAME_NOREPLACE);
}

// Moves the entry named by the place to a name of this process's own beside it, found free;
// answers that name, or empty with errno set.
static Text MoveAside(const WorkFilePlace& place) {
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
  ReachHeldFileMoment(HeldFileMoment::kBeforeErase, place.name);
#ifdef RENAME_NOREPLACE
  const Text aside = MoveAside(place);
  if (!aside.empty()) {
    ReachHeldFileMoment(HeldFileMoment::kMovedAside, place.name);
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
  const Descriptor folder(::openat(place.Folder(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  const std::int32_t error = FlushOpenFolder(folder);
  if (error == 0 && folder) ReachHeldFileMoment(HeldFileMoment::kFolderFlushed, place.name);
  return error;
}

// An entry that is there and is neither a plain file nor a folder: a link (dangling or not),
// a pipe, a device or a socket.
static bool IsSpecialEntry(const WorkFilePlace& place) {
  struct stat info {};
  return StatInPlace(place, info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
}

static int OpenInPlace(const WorkFilePlace& place, int flags) {
  return RetryInterrupted(
      [&] { return ::openat(place.Folder(), place.leaf.c_str(), flags | O_CLOEXEC, 0666); });
}

// Creates the file, or opens the plain file that is there; never through a link, never
// waiting for a pipe's reader.
static int OpenCreatingOrExisting(const WorkFilePlace& place, bool& created) {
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
static std::int32_t CheckFreshAndHold(const WorkFilePlace& place, int fd, bool created,
                                      bool mayHoldData) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return WindowsErrorFromErrno(errno);
  if (!S_ISREG(info.st_mode)) return kErrorFileExists;
  ReachHeldFileMoment(HeldFileMoment::kBeforeLock, place.name);
  // The log itself may be this file, held open for reading: that must say 32 before
  // anything is said about its size.
  if (const auto error = LockWholeFile(fd, F_WRLCK)) return error;
  // Looked at on the file that is open and locked, so nothing can be swapped in between.
  if (::fstat(fd, &info) != 0) return WindowsErrorFromErrno(errno);
  // Another run that held this empty file may have just erased it, or put another in its
  // place: writing here would write into a file nobody can find.
  const OpenedEntry entry{S_ISREG(info.st_mode), static_cast<std::uint64_t>(info.st_size),
                          static_cast<std::uint64_t>(info.st_nlink)};
  switch (JudgeToHold(entry, mayHoldData)) {
    case HoldVerdict::kHold:
      break;
    case HoldVerdict::kRefuse:
      return kErrorFileExists;
    case HoldVerdict::kErasedMeanwhile:
      return kErrorSharingViolation;
  }
  if (const auto named = NamesOpenFile(place, fd)) {
    return named == kErrorFileInvalid || named == kErrorFileNotFound ? kErrorSharingViolation
                                                                     : named;
  }
  if (created) {
    if (const auto error = FlushFolder(place)) return error;
  }
  return StopNonBlocking(fd);
}

std::int32_t OpenFreshForWriting(const Text& name, Descriptor& opened, WorkFilePlace& place,
                                 bool& createdOut, bool mayHoldData) {
  if (HoldsNul(name)) return kErrorInvalidName;
  if (const auto error = OpenPlace(name, place)) return error;
  // What is plainly not a file to write into is not even opened: opening a device can do
  // things of its own.
  if (IsSpecialEntry(place)) return kErrorFileExists;
  ReachHeldFileMoment(HeldFileMoment::kBeforeOpen, name);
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
  Descriptor file(fd);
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

}  // namespace logconv
