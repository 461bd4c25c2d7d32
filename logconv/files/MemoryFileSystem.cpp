// A file layer whose files live in memory.
#include "logconv/files/MemoryFileSystem.h"

#include <algorithm>
#include <cstring>

#include "logconv/base/SystemErrors.h"

namespace logconv {

// Grows the file by whole pieces until the end of the write fits, fills any gap with zeros, then
// copies the bytes across piece borders. size is raised last because the gap loop starts from the
// old one.
void MemoryFileSystem::File::WriteAt(std::size_t position, const char* data, std::size_t count) {
  const std::size_t end = position + count;
  // Every byte of a piece is written before it is read: zeroing it first would cost as much
  // as the copy itself.
  while (pieces.size() * kPiece < end)
    pieces.push_back(std::make_unique_for_overwrite<char[]>(kPiece));
  // A write past the end leaves zeros between, as a file's hole reads.
  for (std::size_t at = size; at < position; ++at) pieces[at / kPiece][at % kPiece] = '\0';
  // Each round stops at a piece's end. With pieces of 1048576 bytes, 10 bytes at position 1048570
  // go as 6 into piece 0 and 4 into the start of piece 1.
  while (count > 0) {
    const std::size_t into = position % kPiece;
    const std::size_t room = std::min(kPiece - into, count);
    std::memcpy(pieces[position / kPiece].get() + into, data, room);
    position += room;
    data += room;
    count -= room;
  }
  // A write inside the file must not shorten it: 5 bytes at position 0 of a 100-byte file leave
  // size at 100.
  size = std::max(size, end);
}

std::size_t MemoryFileSystem::File::ReadAt(std::size_t position, char* to,
                                           std::size_t count) const {
  // The inner min keeps the unsigned subtraction from wrapping when position lies past the end. At
  // size 100, 20 bytes asked for at 90 give 10, and at 150 they give 0.
  const std::size_t got = std::min(count, size - std::min(position, size));
  for (std::size_t done = 0; done < got;) {
    const std::size_t from = (position + done) % kPiece;
    const std::size_t room = std::min(kPiece - from, got - done);
    std::memcpy(to + done, pieces[(position + done) / kPiece].get() + from, room);
    done += room;
  }
  return got;
}

// Empties the File itself, so every handle open on it sees 0 bytes; their positions are not
// touched here.
void MemoryFileSystem::File::Clear() {
  pieces.clear();
  size = 0;
}

// Make puts a new File under the name, so a handle open on the replaced one keeps the old bytes.
void MemoryFileSystem::Put(const Text& name, const Text& bytes) {
  Make(name)->WriteAt(0, bytes.data(), bytes.size());
}

void MemoryFileSystem::Append(const Text& name, const char* data, std::size_t size) {
  const auto found = files_.find(name);
  // The reference stays good after Make's returned pointer is gone, because files_ holds the same
  // File.
  File& file = found == files_.end() ? *Make(name) : *found->second;
  file.WriteAt(file.size, data, size);
}

Text MemoryFileSystem::Bytes(const Text& name) const {
  Text bytes;
  ForEachPiece(name, [&bytes](const char* data, std::size_t size) { bytes.append(data, size); });
  return bytes;
}

std::shared_ptr<MemoryFileSystem::File> MemoryFileSystem::Make(const Text& name) {
  auto file = std::make_shared<File>();
  // Numbers are not reused, so Identify can tell a file from an earlier one of the same name.
  file->number = nextFile_++;
  files_[name] = file;
  return file;
}

// Every open gets a position of its own, starting at 0, but shares the File. A handle number is
// not given out again, so Find fails for a closed one.
std::int32_t MemoryFileSystem::Opened(const std::shared_ptr<File>& file, NativeHandle& handle) {
  handle = nextHandle_++;
  open_[handle] = Open{file, 0};
  return 0;
}

// The pointer leads into open_ and holds until that handle is closed; opening others does not move
// it.
MemoryFileSystem::Open* MemoryFileSystem::Find(NativeHandle handle) {
  const auto found = open_.find(handle);
  return found == open_.end() ? nullptr : &found->second;
}

std::int32_t MemoryFileSystem::OpenRead(const Text& name, NativeHandle& handle) {
  const auto found = files_.find(name);
  if (found == files_.end()) return kErrorFileNotFound;
  return Opened(found->second, handle);
}

std::int32_t MemoryFileSystem::OpenPeek(const Text& name, NativeHandle& handle) {
  return OpenRead(name, handle);
}

// Handles carry no mode, so this is a plain open: the bytes stay until Truncate.
std::int32_t MemoryFileSystem::OpenRewrite(const Text& name, NativeHandle& handle) {
  return OpenRead(name, handle);
}

std::int32_t MemoryFileSystem::OpenWriteFresh(const Text& name, NativeHandle& handle,
                                              bool& created) {
  const auto found = files_.find(name);
  // An existing file of 0 bytes passes and is taken over with created false.
  if (found != files_.end() && found->second->size != 0) return kErrorFileExists;
  created = found == files_.end();
  return Opened(created ? Make(name) : found->second, handle);
}

std::int32_t MemoryFileSystem::OpenReplace(const Text& name, NativeHandle& handle, bool& created) {
  const auto found = files_.find(name);
  created = found == files_.end();
  return Opened(created ? Make(name) : found->second, handle);
}

std::int32_t MemoryFileSystem::Read(NativeHandle handle, char* buffer, std::size_t size,
                                    std::size_t& got) {
  Open* open = Find(handle);
  if (!open) return kErrorInvalidHandle;
  got = open->file->ReadAt(open->position, buffer, size);
  // Advancing by what was got, not by size, leaves the position at the end; a further read then
  // gives 0 bytes and still returns 0.
  open->position += got;
  return 0;
}

// Leaves the handle's position alone, so it can be mixed with Read.
std::int32_t MemoryFileSystem::ReadAt(NativeHandle handle, std::int64_t offset, char* buffer,
                                      std::size_t size, std::size_t& got) {
  Open* open = Find(handle);
  if (!open) return kErrorInvalidHandle;
  // Must come before the cast, which would turn a negative offset into a huge position.
  if (offset < 0) return kErrorInvalidParameter;
  got = open->file->ReadAt(static_cast<std::size_t>(offset), buffer, size);
  return 0;
}

std::int32_t MemoryFileSystem::Write(NativeHandle handle, const char* data, std::size_t size) {
  Open* open = Find(handle);
  if (!open) return kErrorInvalidHandle;
  open->file->WriteAt(open->position, data, size);
  open->position += size;
  ++open->file->writes;
  return 0;
}

std::int32_t MemoryFileSystem::Truncate(NativeHandle handle) {
  Open* open = Find(handle);
  if (!open) return kErrorInvalidHandle;
  // The old bytes go at once: the new ones take their place, not a place beside them.
  open->file->Clear();
  // Without this, a handle that had written 500 bytes would put its next block at 500, behind 500
  // zeros.
  open->position = 0;
  ++open->file->writes;
  return 0;
}

std::int32_t MemoryFileSystem::Rewind(NativeHandle handle) {
  Open* open = Find(handle);
  if (!open) return kErrorInvalidHandle;
  open->position = 0;
  return 0;
}

std::int32_t MemoryFileSystem::Identify(NativeHandle handle, FileIdentity& identity) {
  Open* open = Find(handle);
  if (!open) return kErrorInvalidHandle;
  identity.volume = 0;
  identity.file = open->file->number;
  identity.size = static_cast<std::int64_t>(open->file->size);
  // A count of Write and Truncate calls stands in for a time: it tells that the file changed, not
  // when.
  identity.modified = open->file->writes;
  identity.changed = open->file->writes;
  return 0;
}

std::int32_t MemoryFileSystem::Flush(NativeHandle handle) {
  return Find(handle) ? 0 : kErrorInvalidHandle;
}

std::int32_t MemoryFileSystem::Close(NativeHandle handle) {
  return open_.erase(handle) == 1 ? 0 : kErrorInvalidHandle;
}

// Only the name goes. Open handles share the File and can go on using it until the last one is
// closed.
std::int32_t MemoryFileSystem::Erase(const Text& name) {
  return files_.erase(name) == 1 ? 0 : kErrorFileNotFound;
}

std::int32_t MemoryFileSystem::Names(const Text& name, NativeHandle handle) {
  Open* open = Find(handle);
  if (!open) return kErrorInvalidHandle;
  const auto found = files_.find(name);
  if (found == files_.end()) return kErrorFileNotFound;
  // Compares the File objects, not their bytes, so a file Put under the same name since the open
  // counts as another.
  return found->second == open->file ? 0 : kErrorFileInvalid;
}

std::int32_t MemoryFileSystem::EraseOpen(const Text& name, NativeHandle handle, Text&) {
  const std::int32_t named = Names(name, handle);
  // A name already gone is success, as nothing is left to erase; a name that now leads to another
  // File is refused by the next line.
  if (named == kErrorFileNotFound) return 0;
  if (named) return named;
  files_.erase(name);
  return 0;
}

std::int32_t MemoryFileSystem::RenameOpen(const Text& name, NativeHandle handle,
                                          const Text& newName) {
  if (const auto named = Names(name, handle)) return named;
  // This also refuses a newName equal to name, which the erase below would otherwise remove
  // altogether.
  if (files_.count(newName) == 1) return kErrorFileExists;
  // The new entry shares the File before the old one is erased, so bytes, number and open handles
  // carry over.
  files_[newName] = files_[name];
  files_.erase(name);
  return 0;
}

std::int32_t MemoryFileSystem::CopyPermissions(NativeHandle from, NativeHandle to) {
  return Find(from) && Find(to) ? 0 : kErrorInvalidHandle;
}

// A missing name is an answer, kNothing, and not an error.
std::int32_t MemoryFileSystem::LookUp(const Text& path, EntryKind& kind) {
  kind = files_.count(path) == 1 ? EntryKind::kFile : EntryKind::kNothing;
  return 0;
}

std::int32_t MemoryFileSystem::LookAtEntry(const Text& name, EntryKind& kind) {
  return LookUp(name, kind);
}

// Names have no folders here: each is full as it stands.
std::int32_t MemoryFileSystem::FullName(const Text& name, Text& full) {
  full = name;
  return 0;
}

std::int32_t MemoryFileSystem::NamesBeginningWith(const Text&, const Text& prefix,
                                                  std::vector<Text>& names) {
  names.clear();
  for (const auto& [name, file] : files_) {
    // Searching back from position 0 can match only at the very start, so this is a prefix test;
    // an empty prefix takes every name. Names come out in the map's order.
    if (name.rfind(prefix, 0) == 0) names.push_back(name);
  }
  return 0;
}

std::int32_t MemoryFileSystem::SamePlace(const Text& a, const Text& b, bool& same) {
  same = a == b;
  return 0;
}

}  // namespace logconv
