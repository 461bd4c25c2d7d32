// The operating system's file calls that LineFile stands on; one implementation per platform.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "logconv/base/Text.h"

namespace logconv {

// A file descriptor on POSIX, a HANDLE on Windows.
using NativeHandle = std::intptr_t;
inline constexpr NativeHandle kNoHandle = -1;

// Which file a handle reaches, and how it stood: two handles reach the same file when volume
// and file agree (device and inode on POSIX, volume serial and file index on Windows); a file
// that was written to since shows another size, modification time or change time. A program
// may set the modification time back, but never the change time. Equal identities mean the
// same file, unchanged.
struct FileIdentity {
  std::uint64_t volume = 0;
  std::uint64_t file = 0;
  std::int64_t size = 0;
  std::int64_t modified = 0;  // in the system's own ticks
  std::int64_t changed = 0;   // the status change time (ctime; ChangeTime on Windows)
  std::uint64_t names = 1;    // how many names (hard links) the file has

  bool operator==(const FileIdentity&) const = default;
};

// What a name reaches. LookUp follows links and tells files from folders only; LookAtEntry
// looks at the entry itself, and anything but a plain file or a folder (a link, a pipe, a
// device, a socket) is kOther.
enum class EntryKind { kNothing, kFile, kFolder, kOther };

// Every call answers 0 on success or the Windows system error code of the failure, so that
// the messages the operator sees are the same on every platform.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Opens an existing plain file for reading. While it is open others may read it but not
  // write it. A folder, a device, a pipe or a socket is refused with 5, without waiting.
  virtual std::int32_t OpenRead(const Text& name, NativeHandle& handle) = 0;
  // Opens an existing plain file for reading without holding it: others may read it, write it,
  // rename it or erase it meanwhile, and a run that holds it never meets this handle. For a
  // check, which reads what is there and says what it saw.
  virtual std::int32_t OpenPeek(const Text& name, NativeHandle& handle) = 0;
  // Opens an existing plain file for reading and writing without changing a byte of it,
  // shared with readers only, so that the caller can make sure it is still the file it read
  // before it cuts it short, and read back what it wrote. A missing file is not created (2); a
  // folder, a device or a pipe gives 5.
  virtual std::int32_t OpenRewrite(const Text& name, NativeHandle& handle) = 0;
  // Opens for reading and writing, shared with readers only, a file that is new or an
  // existing plain file of 0 bytes; created tells which. It never follows a link, never
  // waits, and never truncates: an entry that holds data, has other names, or is a link, a
  // pipe, a device or a socket is refused with 80 and left as it was. Another program's hold
  // on the file is checked first (32), then what the opened file is, so nothing can be
  // swapped in between.
  virtual std::int32_t OpenWriteFresh(const Text& name, NativeHandle& handle, bool& created) = 0;
  // The same for a file that may hold data, which stays as it is until it is truncated: for a
  // file that is to be replaced, such as a backup. An entry that has other names, or is a
  // folder, a link, a pipe, a device or a socket, is refused with 80 and left as it was.
  virtual std::int32_t OpenReplace(const Text& name, NativeHandle& handle, bool& created) = 0;
  // Reads at most size bytes; got is 0 at the end of the file.
  virtual std::int32_t Read(NativeHandle handle, char* buffer, std::size_t size,
                            std::size_t& got) = 0;
  // Reads at most size bytes from offset on (got is 0 at the end of the file or past it), and
  // leaves where Read goes on from as it was.
  virtual std::int32_t ReadAt(NativeHandle handle, std::int64_t offset, char* buffer,
                              std::size_t size, std::size_t& got) = 0;
  // Writes all size bytes, asking the system for no more than size at a time.
  virtual std::int32_t Write(NativeHandle handle, const char* data, std::size_t size) = 0;
  // Cuts the file open for writing back to 0 bytes. From then on every write through the
  // handle goes to the file's end, so that bytes another program adds meanwhile, ignoring the
  // hold, are never written over: they stay, and show.
  virtual std::int32_t Truncate(NativeHandle handle) = 0;
  // Goes back to the file's first byte, to read what was written through the same handle.
  virtual std::int32_t Rewind(NativeHandle handle) = 0;
  // Which file the handle reaches, with its size and modification time now.
  virtual std::int32_t Identify(NativeHandle handle, FileIdentity& identity) = 0;
  // Makes what was written durable on the disk.
  virtual std::int32_t Flush(NativeHandle handle) = 0;
  // Releases the handle; it is gone afterwards whatever the answer.
  virtual std::int32_t Close(NativeHandle handle) = 0;
  virtual std::int32_t Erase(const Text& name) = 0;
  // 0 while name names the file open as handle; kErrorFileInvalid when it names another file
  // by now, 2 when nothing is there by that name.
  virtual std::int32_t Names(const Text& name, NativeHandle handle) = 0;
  // Erases the file open as handle (opened by OpenWriteFresh), and only that file: while name
  // still names it. When name names another file by now, that file is left as it is and the
  // answer is kErrorFileInvalid; when nothing is there by that name any more, the answer is 0.
  // Should another file take the name at the very moment of the erasure and not be put back
  // under it, leftAs says the name that file is under now (in the same folder); otherwise it
  // stays empty. The handle stays open; the caller closes it.
  virtual std::int32_t EraseOpen(const Text& name, NativeHandle handle, Text& leftAs) = 0;
  // Gives the file open as handle (opened by OpenWriteFresh) the name newName, in the same
  // folder, while name still names it; never over an entry that is there (80 then), and the
  // new name is on the disk before the answer. The handle stays open, and the file is known
  // by its new name from then on.
  virtual std::int32_t RenameOpen(const Text& name, NativeHandle handle, const Text& newName) = 0;
  // Gives the file open as to the permissions of the file open as from, as far as the system
  // has them per file (POSIX mode bits, and the owner and group where this process may give
  // them; Windows files take their folder's).
  virtual std::int32_t CopyPermissions(NativeHandle from, NativeHandle to) = 0;
  // Whether a Write of a handle may be made from a thread of its own while the program makes
  // calls on its other handles: a line file then writes its blocks behind it. No for a layer
  // that keeps a record of its calls or holds its files in memory, which take one call at a
  // time.
  virtual bool TakesWritesFromAnotherThread() const { return false; }
  // Whether ReadAt of a handle may be made from several threads at once while the program makes
  // calls on its other handles: a long comparison then reads its parts side by side.
  virtual bool TakesReadsAtFromManyThreads() const { return false; }
  // What path names, following links: a file (anything but a folder), a folder, or nothing;
  // * and ? in its last part match as a pattern, and the first entry that matches decides, as
  // the system's own find-first search does. When nothing can be said, the answer says why:
  // 3 for a folder on the way that is missing or is a file, 5 for one that may not be looked
  // in, 123 for a name that names no file.
  virtual std::int32_t LookUp(const Text& path, EntryKind& kind) = 0;
  // What the entry of that name is, links not followed: a link is kOther, whatever it points
  // at. Nothing by that name is kNothing with the answer 0; a folder on the way that is missing
  // gives 3, one that may not be looked in 5.
  virtual std::int32_t LookAtEntry(const Text& name, EntryKind& kind) = 0;
  // The full name of name, in the system's own form ('\' on Windows), with "." and ".." taken
  // out; 3 when a relative name cannot be made full (the current folder is gone).
  virtual std::int32_t FullName(const Text& name, Text& full) = 0;
  // Whether the two names name one place: their full names are the same by the system's rule
  // for names (case-blind on Windows), or both reach one existing file. A name that cannot be
  // made full names no place that another does.
  virtual std::int32_t SamePlace(const Text& a, const Text& b, bool& same) = 0;
  // The names (without their folder) of the entries beside besideName, in its folder, that
  // begin with prefix, in no set order; 3 when that folder is not there.
  virtual std::int32_t NamesBeginningWith(const Text& besideName, const Text& prefix,
                                          std::vector<Text>& names) = 0;
};

// Whether path names an existing file (not a folder), as LookUp finds it. An empty path names
// nothing.
bool FileIsPresent(FileSystem& files, const Text& path);

// The full name of name, or name as it was given when it cannot be made full.
Text FullNameOr(FileSystem& files, const Text& name);

}  // namespace logconv
