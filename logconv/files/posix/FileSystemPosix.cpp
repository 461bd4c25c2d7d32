// The file layer on POSIX hosts: open(2), read(2), pread(2), write(2), fsync(2), close(2),
// unlink(2), with open-file-description locks standing in for share modes. The files a run makes
// and holds have their place of their own (WorkFilePlacePosix), and wildcards theirs.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "logconv/files/FileName.h"
#include "logconv/files/FileSystem.h"
#include "logconv/files/HostPath.h"
#include "logconv/files/host/HostFileSystem.h"
#include "logconv/files/posix/PosixFileCalls.h"
#include "logconv/files/posix/WildcardsPosix.h"
#include "logconv/files/posix/WorkFilePlacePosix.h"
#include "logconv/system/PosixErrors.h"

namespace logconv {

namespace {

// Opens an existing plain file with access (O_RDONLY or O_WRONLY) and takes the lock of its
// kind; nothing is created or cut short, so that a caller about to rewrite the file can first
// make sure it is the file it read.
// F_UNLCK takes none.
std::int32_t OpenPlainFile(const Text& name, int access, short lock, Descriptor& opened) {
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
  Descriptor file(fd);
  struct stat info {};
  if (::fstat(fd, &info) != 0) return WindowsErrorFromErrno(errno);
  // Only a plain file has an end: a pipe may never deliver one and a device such as
  // /dev/zero never does. A folder cannot be read as a file on Windows either.
  if (!S_ISREG(info.st_mode)) return kErrorAccessDenied;
  if (lock != F_UNLCK) {
    if (const auto error = LockWholeFile(fd, lock)) return error;
  }
  if (const auto error = StopNonBlocking(fd)) return error;
  opened = std::move(file);
  return 0;
}

class PosixFileSystem final : public FileSystem {
 public:
  // The system's calls on different descriptors may overlap; the one record of the layer's
  // own that a Write changes is kept by descriptor, where no other descriptor's write reaches.
  bool TakesWritesFromAnotherThread() const override { return true; }
  // pread(2) takes its offset with it: reads of one descriptor never move each other.
  bool TakesReadsAtFromManyThreads() const override { return true; }

  std::int32_t OpenRead(const Text& name, NativeHandle& handle) override {
    Descriptor file;
    const auto error = OpenPlainFile(name, O_RDONLY, F_RDLCK, file);
    if (!error) handle = file.Release();
    return error;
  }

  std::int32_t OpenPeek(const Text& name, NativeHandle& handle) override {
    Descriptor file;
    const auto error = OpenPlainFile(name, O_RDONLY, F_UNLCK, file);
    if (!error) handle = file.Release();
    return error;
  }

  std::int32_t OpenRewrite(const Text& name, NativeHandle& handle) override {
    Descriptor file;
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

  std::int32_t ReadAt(NativeHandle handle, std::int64_t offset, char* buffer, std::size_t size,
                      std::size_t& got) override {
    if (offset < 0) return kErrorInvalidParameter;
    const ssize_t n = RetryInterrupted([&] {
      return ::pread(static_cast<int>(handle), buffer, size, static_cast<off_t>(offset));
    });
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
    if (std::atomic<std::size_t>* unsent = UnsentBytesOf(handle)) unsent->store(0);
    return CloseDescriptor(static_cast<int>(handle));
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

  // The owner and the group too, where the system lets this process give them: a copy that
  // root makes of another user's log stays that user's, who can read it as the log. Given
  // first, since a new owner takes the set-ID bits away.
  std::int32_t CopyPermissions(NativeHandle from, NativeHandle to) override {
    struct stat info {};
    if (::fstat(static_cast<int>(from), &info) != 0) return WindowsErrorFromErrno(errno);
    if (::fchown(static_cast<int>(to), info.st_uid, info.st_gid) != 0 && errno != EPERM) {
      return WindowsErrorFromErrno(errno);
    }
    if (::fchmod(static_cast<int>(to), info.st_mode & 07777) != 0) {
      return WindowsErrorFromErrno(errno);
    }
    return 0;
  }

  std::int32_t LookAtEntry(const Text& name, EntryKind& kind) override {
    kind = EntryKind::kNothing;
    if (name.empty()) return 0;
    if (HoldsNul(name)) return kErrorInvalidName;
    struct stat info {};
    if (::lstat(name.c_str(), &info) == 0) {
      kind = S_ISREG(info.st_mode)   ? EntryKind::kFile
             : S_ISDIR(info.st_mode) ? EntryKind::kFolder
                                     : EntryKind::kOther;
      return 0;
    }
    const std::int32_t error = ErrorOfPath(errno, name);
    return error == kErrorFileNotFound ? 0 : error;
  }

  std::int32_t FullName(const Text& name, Text& full) override {
    if (HoldsNul(name)) return kErrorInvalidName;
    return FullNameOnHost(name, full);
  }

  // By name first, so that two names of one place agree while nothing is there yet; then by
  // what both reach, links followed.
  std::int32_t SamePlace(const Text& a, const Text& b, bool& same) override {
    const std::optional<bool> sameName = SameFullNamesOf(*this, a, b);
    same = sameName.value_or(false);
    if (!sameName || same) return 0;
    struct stat first {};
    struct stat second {};
    same = ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
           SameFile(first, second);
    return 0;
  }

  std::int32_t NamesBeginningWith(const Text& besideName, const Text& prefix,
                                  std::vector<Text>& names) override {
    names.clear();
    if (HoldsNul(besideName) || HoldsNul(prefix)) return kErrorInvalidName;
    const Text folder = FolderOf(besideName);
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir) {
      return errno == ENOENT || errno == ENOTDIR ? kErrorPathNotFound
                                                 : ErrorOfPath(errno, besideName);
    }
    while (const dirent* entry = ::readdir(dir.get())) {
      const Text name = entry->d_name;
      if (name.rfind(prefix, 0) == 0 && name != "." && name != "..") names.push_back(name);
    }
    return 0;
  }

  std::int32_t LookUp(const Text& path, EntryKind& kind) override {
    kind = EntryKind::kNothing;
    if (path.empty()) return 0;
    if (HoldsNul(path)) return kErrorInvalidName;
    if (HasWildcard(path)) return FirstMatchOf(path, kind);
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
      kind = S_ISDIR(info.st_mode) ? EntryKind::kFolder : EntryKind::kFile;
      return 0;
    }
    // A name that reaches nothing in a folder that is there; a dangling link too.
    const std::int32_t error = ErrorOfPath(errno, path);
    return error == kErrorFileNotFound ? 0 : error;
  }

 private:
  std::int32_t OpenHeld(const Text& name, NativeHandle& handle, bool& created, bool mayHoldData) {
    Descriptor file;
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
    std::atomic<std::size_t>* const unsent = UnsentBytesOf(handle);
    if (unsent == nullptr) return;
    // One thread writes a descriptor at a time, so a plain load and store add up.
    const std::size_t now = unsent->load(std::memory_order_relaxed) + written;
    unsent->store(now < kWriteBackStep ? now : 0, std::memory_order_relaxed);
    if (now < kWriteBackStep) return;
    ::sync_file_range(static_cast<int>(handle), 0, 0, SYNC_FILE_RANGE_WRITE);
#else
    (void)handle;
    (void)written;
#endif
  }

  // The folders of the work files open now, by their handles.
  std::map<NativeHandle, WorkFilePlace> places_;
  // Bytes written through each descriptor since its writing back was last started, by the
  // descriptor: a line file's blocks are written from a thread of their own while the program
  // opens and closes others, so the count is kept where no other descriptor's is, with no
  // lock. A descriptor beyond them gets no hint, which changes nothing but the waits.
  static constexpr std::size_t kCountedDescriptors = 1024;
  std::atomic<std::size_t>* UnsentBytesOf(NativeHandle handle) {
    const auto at = static_cast<std::size_t>(handle);
    return at < kCountedDescriptors ? &unsentBytes_[at] : nullptr;
  }
  std::array<std::atomic<std::size_t>, kCountedDescriptors> unsentBytes_{};
};

}  // namespace

std::int32_t CloseDescriptor(int fd) noexcept {
  // Never retried: on Linux the descriptor is gone even when close reports EINTR.
  if (::close(fd) == 0 || errno == EINTR) return 0;
  return WindowsErrorFromErrno(errno);
}

std::unique_ptr<FileSystem> MakeHostFileSystem() {
  return std::make_unique<PosixFileSystem>();
}

}  // namespace logconv
