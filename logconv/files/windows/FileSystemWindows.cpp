// The file layer on Windows: CreateFileW, ReadFile (at an offset too), WriteFile, FlushFileBuffers,
// CloseHandle, DeleteFileW and FindFirstFileW. The system's share modes and error codes are the
// ones the rest of the program speaks, so every code goes out as GetLastError gave it.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "logconv/base/WideText.h"
#include "logconv/files/FileName.h"
#include "logconv/files/FileSystem.h"
#include "logconv/files/HeldFileRule.h"
#include "logconv/files/HostPath.h"
#include "logconv/files/host/HostFileSystem.h"
#include "logconv/files/windows/EntryAttributes.h"
#include "logconv/files/windows/FileCallNote.h"
#include "logconv/files/windows/OwnedHandle.h"

namespace logconv {

namespace {

// A name is UTF-8 inside the program and goes to the system in UTF-16, so that every name a
// user's folders can hold is reachable; the ANSI code page cannot hold most of them. A name
// that is not UTF-8 (or holds a NUL, which would cut it short) names no file.
std::optional<std::wstring> SystemName(const Text& name) {
  if (HoldsNul(name)) return std::nullopt;
  return WideFromUtf8(name);
}

// \\?\ (extended length) and \\.\ (devices): names the system takes as they stand.
bool IsFullAsItStands(const Text& name) {
  return name.rfind("\\\\?\\", 0) == 0 || name.rfind("\\\\.\\", 0) == 0;
}

HANDLE AsHandle(NativeHandle handle) {
  return reinterpret_cast<HANDLE>(handle);
}

std::int32_t LastError() {
  return static_cast<std::int32_t>(::GetLastError());
}

// Opens with read access for others and nothing more, so a file this program reads cannot be
// changed meanwhile, and the work file can never be opened for writing while it is the log.
std::int32_t Open(const Text& name, DWORD access, DWORD disposition, NativeHandle& handle,
                  DWORD share = FILE_SHARE_READ) {
  const auto wide = SystemName(name);
  if (!wide) return ERROR_INVALID_NAME;
  const HANDLE opened = ::CreateFileW(wide->c_str(), access, share, nullptr, disposition,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
  if (opened == INVALID_HANDLE_VALUE) return LastError();
  handle = reinterpret_cast<NativeHandle>(opened);
  return 0;
}

// Only a file on a disk has an end: the console, a printer port or a pipe may never deliver
// one, and the NUL device would pass for an empty log.
bool IsOnDisk(NativeHandle handle) {
  return ::GetFileType(AsHandle(handle)) == FILE_TYPE_DISK;
}

std::uint64_t Join(DWORD high, DWORD low) {
  return (static_cast<std::uint64_t>(high) << 32) | low;
}

// An existing file on a disk, opened with access; OPEN_EXISTING never creates and never
// truncates.
std::int32_t OpenExistingOnDisk(const Text& name, DWORD access, NativeHandle& handle,
                                DWORD share = FILE_SHARE_READ) {
  NativeHandle opened = kNoHandle;
  if (const auto error = Open(name, access, OPEN_EXISTING, opened, share)) return error;
  OwnedHandle file(AsHandle(opened));
  if (!IsOnDisk(opened)) return ERROR_ACCESS_DENIED;
  handle = reinterpret_cast<NativeHandle>(file.Release());
  return 0;
}

// What an opened file to hold must be: a plain file with no other name, of 0 bytes unless it
// may hold data. A link or junction is opened as itself (FILE_FLAG_OPEN_REPARSE_POINT) and
// refused here.
bool IsPlainFileToHold(HANDLE file, bool mayHoldData) {
  if (::GetFileType(file) != FILE_TYPE_DISK) return false;
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(file, &info)) return false;
  return JudgeToHold(EntryOf(info.dwFileAttributes, Join(info.nFileSizeHigh, info.nFileSizeLow),
                             info.nNumberOfLinks),
                     mayHoldData) == HoldVerdict::kHold;
}

// The file goes when its last handle closes.
std::int32_t MarkForErasure(HANDLE file) {
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = TRUE;
  const FileCallNote note("EraseOnClose", file);
  if (::SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition)) {
    return 0;
  }
  return LastError();
}

// ReadFile and WriteFile count in DWORDs; LineFile never asks for more than its buffer.
DWORD BlockSize(std::size_t size) {
  return static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
}

class WindowsFileSystem final : public FileSystem {
 public:
  std::int32_t OpenRead(const Text& name, NativeHandle& handle) override {
    return OpenExistingOnDisk(name, GENERIC_READ, handle);
  }

  std::int32_t OpenPeek(const Text& name, NativeHandle& handle) override {
    return OpenExistingOnDisk(name, GENERIC_READ, handle,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
  }

  // Read access too, so that what was written back can be read back through the same handle.
  std::int32_t OpenRewrite(const Text& name, NativeHandle& handle) override {
    return OpenExistingOnDisk(name, GENERIC_READ | GENERIC_WRITE, handle);
  }

  // OPEN_ALWAYS never truncates; the share check comes first, so the log held open for
  // reading gives 32 before the file's size is looked at. Read access serves the second
  // pass, and DELETE lets the run erase this very file through its handle at the end; while
  // the handle is open nobody else may write, rename or erase the file.
  std::int32_t OpenWriteFresh(const Text& name, NativeHandle& handle, bool& created) override {
    return OpenHeld(name, handle, created, /*mayHoldData=*/false);
  }

  std::int32_t OpenReplace(const Text& name, NativeHandle& handle, bool& created) override {
    return OpenHeld(name, handle, created, /*mayHoldData=*/true);
  }

  std::int32_t Rewind(NativeHandle handle) override {
    const LARGE_INTEGER start{};
    return ::SetFilePointerEx(AsHandle(handle), start, nullptr, FILE_BEGIN) ? 0 : LastError();
  }

  std::int32_t Identify(NativeHandle handle, FileIdentity& identity) override {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(AsHandle(handle), &info)) return LastError();
    identity.volume = info.dwVolumeSerialNumber;
    identity.file = Join(info.nFileIndexHigh, info.nFileIndexLow);
    identity.size = static_cast<std::int64_t>(Join(info.nFileSizeHigh, info.nFileSizeLow));
    identity.modified = static_cast<std::int64_t>(
        Join(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime));
    // The change time, which SetFileTime cannot put back as a program may the last write.
    FILE_BASIC_INFO basic{};
    if (!::GetFileInformationByHandleEx(AsHandle(handle), FileBasicInfo, &basic, sizeof basic)) {
      return LastError();
    }
    identity.changed = basic.ChangeTime.QuadPart;
    identity.names = info.nNumberOfLinks;
    return 0;
  }

  // Nobody else may write while the handle is held, so the writes after it need not be sent
  // to the file's end to keep another program's bytes.
  std::int32_t Truncate(NativeHandle handle) override {
    const LARGE_INTEGER start{};
    if (!::SetFilePointerEx(AsHandle(handle), start, nullptr, FILE_BEGIN)) return LastError();
    const FileCallNote note("SetEndOfFile", AsHandle(handle));
    return ::SetEndOfFile(AsHandle(handle)) ? 0 : LastError();
  }

  std::int32_t Read(NativeHandle handle, char* buffer, std::size_t size,
                    std::size_t& got) override {
    DWORD read = 0;
    if (!::ReadFile(AsHandle(handle), buffer, BlockSize(size), &read, nullptr)) {
      return LastError();
    }
    got = read;
    return 0;
  }

  // A read at an offset moves the handle's own position on Windows; it is put back, so that
  // Read goes on where it was.
  std::int32_t ReadAt(NativeHandle handle, std::int64_t offset, char* buffer, std::size_t size,
                      std::size_t& got) override {
    if (offset < 0) return ERROR_INVALID_PARAMETER;
    LARGE_INTEGER position{};
    const LARGE_INTEGER here{};
    if (!::SetFilePointerEx(AsHandle(handle), here, &position, FILE_CURRENT)) return LastError();
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(static_cast<std::uint64_t>(offset) & 0xFFFFFFFFu);
    at.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
    DWORD read = 0;
    const bool ok = ::ReadFile(AsHandle(handle), buffer, BlockSize(size), &read, &at) != 0;
    // Past the end a read at an offset fails with ERROR_HANDLE_EOF where a plain read gives 0.
    const DWORD error = ok ? 0 : ::GetLastError();
    if (!::SetFilePointerEx(AsHandle(handle), position, nullptr, FILE_BEGIN)) return LastError();
    if (error != 0 && error != ERROR_HANDLE_EOF) return static_cast<std::int32_t>(error);
    got = ok ? read : 0;
    return 0;
  }

  std::int32_t Write(NativeHandle handle, const char* data, std::size_t size) override {
    while (size > 0) {
      DWORD written = 0;
      const FileCallNote note("WriteFile", AsHandle(handle));
      if (!::WriteFile(AsHandle(handle), data, BlockSize(size), &written, nullptr)) {
        return LastError();
      }
      if (written == 0) return ERROR_WRITE_FAULT;
      data += written;
      size -= written;
    }
    return 0;
  }

  // Writes the file's data and its directory entry through to the disk.
  std::int32_t Flush(NativeHandle handle) override {
    const FileCallNote note("FlushFileBuffers", AsHandle(handle));
    return ::FlushFileBuffers(AsHandle(handle)) ? 0 : LastError();
  }

  std::int32_t Close(NativeHandle handle) override {
    return ::CloseHandle(AsHandle(handle)) ? 0 : LastError();
  }

  std::int32_t Erase(const Text& name) override {
    const auto wide = SystemName(name);
    if (!wide) return ERROR_INVALID_NAME;
    return ::DeleteFileW(wide->c_str()) ? 0 : LastError();
  }

  // Looked at through a handle of its own that asks for no access at all, so that it never
  // meets a share mode. A link is followed, as the log may be given through one; a held work
  // file is never a link, and nobody can put one in its place while it is held.
  std::int32_t Names(const Text& name, NativeHandle handle) override {
    const auto wide = SystemName(name);
    if (!wide) return ERROR_INVALID_NAME;
    const OwnedHandle named(LookAt(*wide, 0));
    if (!named) return LastError();
    FileIdentity open;
    FileIdentity found;
    if (const auto error = Identify(handle, open)) return error;
    if (const auto error = Identify(reinterpret_cast<NativeHandle>(named.Get()), found)) {
      return error;
    }
    return open.volume == found.volume && open.file == found.file ? 0 : ERROR_FILE_INVALID;
  }

  // The handle names the file, whatever its name has become: the system erases that file as
  // the handle closes, and no other. While it is open, its share mode lets nobody rename it or
  // put another file in its place.
  std::int32_t EraseOpen(const Text&, NativeHandle handle, Text&) override {
    return MarkForErasure(AsHandle(handle));
  }

  // A file this run holds from here on, opened as itself (a link or a junction is not
  // followed), shared with readers only, with DELETE access so that it can be erased through
  // its handle.
  std::int32_t OpenHeld(const Text& name, NativeHandle& handle, bool& created, bool mayHoldData) {
    const auto wide = SystemName(name);
    if (!wide) return ERROR_INVALID_NAME;
    // A folder of that name cannot be opened as a file: it is no file to write into.
    const DWORD attributes = ::GetFileAttributesW(wide->c_str());
    if (mayHoldData && attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
      return ERROR_FILE_EXISTS;
    }
    OwnedHandle file(::CreateFileW(wide->c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                                   FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file) return LastError();
    const bool existed = ::GetLastError() == ERROR_ALREADY_EXISTS;
    if (!IsPlainFileToHold(file.Get(), mayHoldData)) {
      // One made just now and found wanting goes again with its handle.
      if (!existed) (void)MarkForErasure(file.Get());
      return ERROR_FILE_EXISTS;
    }
    handle = reinterpret_cast<NativeHandle>(file.Release());
    created = !existed;
    return 0;
  }

  // Renamed through the handle, which holds DELETE access: the file renamed is the one held,
  // whatever its name has become, and an entry of the new name is never replaced.
  std::int32_t RenameOpen(const Text&, NativeHandle handle, const Text& newName) override {
    const auto wide = SystemName(newName);
    if (!wide) return ERROR_INVALID_NAME;
    wchar_t full[MAX_PATH * 4] = {};
    const DWORD length = ::GetFullPathNameW(wide->c_str(), MAX_PATH * 4, full, nullptr);
    if (length == 0 || length >= MAX_PATH * 4) return ERROR_FILENAME_EXCED_RANGE;
    std::vector<char> room(sizeof(FILE_RENAME_INFO) + (length + 1) * sizeof(wchar_t));
    auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(room.data());
    rename->ReplaceIfExists = FALSE;
    rename->RootDirectory = nullptr;
    rename->FileNameLength = static_cast<DWORD>(length * sizeof(wchar_t));
    std::copy(full, full + length, rename->FileName);
    {
      const FileCallNote note("Rename", AsHandle(handle));
      if (!::SetFileInformationByHandle(AsHandle(handle), FileRenameInfo, rename,
                                        static_cast<DWORD>(room.size()))) {
        const DWORD error = ::GetLastError();
        return error == ERROR_ALREADY_EXISTS ? ERROR_FILE_EXISTS : static_cast<std::int32_t>(error);
      }
    }
    // The new name on the disk before the answer: a backup counts only once it is there.
    const FileCallNote note("FlushFileBuffers", AsHandle(handle));
    return ::FlushFileBuffers(AsHandle(handle)) ? 0 : LastError();
  }

  // A file made here takes the permissions of its folder, as every other file of it does.
  std::int32_t CopyPermissions(NativeHandle, NativeHandle) override { return 0; }

  // The system's own search decides, wildcards and all: the first entry it finds counts. A name
  // in the device namespace (\\.\...) names a device, never a log.
  std::int32_t LookUp(const Text& path, EntryKind& kind) override {
    kind = EntryKind::kNothing;
    if (path.empty()) return 0;
    if (path.rfind("\\\\.\\", 0) == 0) return ERROR_INVALID_NAME;
    const auto wide = SystemName(path);
    if (!wide) return ERROR_INVALID_NAME;
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW(wide->c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
      const std::int32_t error = LastError();
      if (error == ERROR_FILE_NOT_FOUND || error == ERROR_NO_MORE_FILES) return 0;
      // Wildcards in a folder's part of the name: no folder can be named so, so none is there.
      const auto lastSeparator = path.find_last_of("\\/");
      if (error == ERROR_INVALID_NAME && lastSeparator != Text::npos &&
          path.find_first_of("*?") < lastSeparator) {
        return ERROR_PATH_NOT_FOUND;
      }
      return error;
    }
    ::FindClose(search);
    kind =
        (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? EntryKind::kFolder : EntryKind::kFile;
    return 0;
  }

  std::int32_t NamesBeginningWith(const Text& besideName, const Text& prefix,
                                  std::vector<Text>& names) override {
    names.clear();
    const std::size_t cut = besideName.find_last_of("\\/:");
    const Text folder = cut == Text::npos ? Text() : besideName.substr(0, cut + 1);
    const auto wide = SystemName(folder + prefix + "*");
    if (!wide || prefix.find_first_of("*?") != Text::npos) return ERROR_INVALID_NAME;
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW(wide->c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
      const std::int32_t error = LastError();
      return error == ERROR_FILE_NOT_FOUND || error == ERROR_NO_MORE_FILES ? 0 : error;
    }
    do {
      // The system's search matches short names too: each is held to the prefix itself.
      const Text name = Utf8FromWide(found.cFileName);
      if (name.rfind(prefix, 0) == 0) names.push_back(name);
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    return 0;
  }

  std::int32_t LookAtEntry(const Text& name, EntryKind& kind) override {
    kind = EntryKind::kNothing;
    if (name.empty()) return 0;
    const auto wide = SystemName(name);
    if (!wide) return ERROR_INVALID_NAME;
    const DWORD attributes = ::GetFileAttributesW(wide->c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
      const std::int32_t error = LastError();
      return error == ERROR_FILE_NOT_FOUND ? 0 : error;
    }
    // A link or a junction is a reparse point, whatever it points at.
    if (attributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE)) {
      kind = EntryKind::kOther;
    } else {
      kind = (attributes & FILE_ATTRIBUTE_DIRECTORY) ? EntryKind::kFolder : EntryKind::kFile;
    }
    return 0;
  }

  // An extended-length name (\\?\C:\..., \\?\UNC\...), as programs pass long paths, is
  // full already, and the system's own calls take it as it stands: made "full" again, it
  // would name another place.
  std::int32_t FullName(const Text& name, Text& full) override {
    if (!SystemName(name)) return ERROR_INVALID_NAME;
    if (IsFullAsItStands(name)) {
      full = name;
      return 0;
    }
    return FullNameOnHost(name, full);
  }

  // By name first, case-blind as the system's names are, so that two names of one place agree
  // while nothing is there yet; then by what both reach.
  std::int32_t SamePlace(const Text& a, const Text& b, bool& same) override {
    const std::optional<bool> sameName = SameFullNamesOf(*this, a, b);
    same = sameName.value_or(false);
    if (!sameName || same) return 0;
    const OwnedHandle first(LookAt(*SystemName(a), FILE_FLAG_BACKUP_SEMANTICS));
    const OwnedHandle second(LookAt(*SystemName(b), FILE_FLAG_BACKUP_SEMANTICS));
    FileIdentity one;
    FileIdentity other;
    same = first && second && Identify(reinterpret_cast<NativeHandle>(first.Get()), one) == 0 &&
           Identify(reinterpret_cast<NativeHandle>(second.Get()), other) == 0 &&
           one.volume == other.volume && one.file == other.file;
    return 0;
  }

 private:
  // A handle that asks for no access at all, so that it never meets a share mode; with
  // FILE_FLAG_BACKUP_SEMANTICS a folder can be opened so too.
  static HANDLE LookAt(const std::wstring& name, DWORD flags) {
    return ::CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, flags, nullptr);
  }
};

}  // namespace

std::unique_ptr<FileSystem> MakeHostFileSystem() {
  return std::make_unique<WindowsFileSystem>();
}

}  // namespace logconv
