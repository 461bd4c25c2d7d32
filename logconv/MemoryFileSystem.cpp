// A file layer whose files live in memory.
#include "logconv/MemoryFileSystem.h"

#include <algorithm>
#include <cstring>

#include "logconv/SystemErrors.h"

namespace logconv {

// Keeps files as byte strings in two tables: one maps names to shared file objects, the other maps
// handles to a file object and a position. An open looks a name up once; from then on reads,
// writes and cuts go through the handle, so erasing, renaming or replacing a name never disturbs a
// file that is open. Handles on one file share its bytes and write count, but each has its own
// position. Failures come back as error codes, with 0 for success.
void MemoryFileSystem::Put(const Text& name, Text bytes) {
  Make(name)->bytes = std::move(bytes);
}

Text MemoryFileSystem::Bytes(const Text& name) const {
  const auto found = files_.find(name);
  return found == files_.end() ? Text() : found->second->bytes;
}

// Puts a new object under the name even if one is there; handles on the old one keep its bytes.
// File numbers are never reused, so a replacement shows up in Identify.
std::shared_ptr<MemoryFileSystem::File> MemoryFileSystem::Make(const Text& name) {
  auto file = std::make_shared<File>();
  file->number = nextFile_++;
  files_[name] = file;
  return file;
}

// Handles count upwards and are not given out again, so one used after Close is refused rather
// than reaching another file.
std::int32_t MemoryFileSystem::Opened(const std::shared_ptr<File>& file, NativeHandle& handle) {
  handle = nextHandle_++;
  open_[handle] = Open{file, 0};
  return 0;
}

MemoryFileSystem::Open* MemoryFileSystem::Find(NativeHandle handle) {
  const auto found = open_.find(handle);
  return found == open_.end() ? nullptr : &found->second;
}

std::int32_t MemoryFileSystem::OpenRead(const Text& name, NativeHandle& handle) {
  const auto found = files_.find(name);
  if (found == files_.end()) return kErrorFileNotFound;
  return Opened(found->second, handle);
}

std::int32_t MemoryFileSystem::OpenWrite(const Text& name, NativeHandle& handle) {
  const auto found = files_.find(name);
  const auto file = found == files_.end() ? Make(name) : found->second;
  // Emptied in place, so the file keeps its number and other handles on it see it empty too.
  file->bytes.clear();
  return Opened(file, handle);
}

std::int32_t MemoryFileSystem::OpenRewrite(const Text& name, NativeHandle& handle) {
  // The bytes stay until Truncate, which lets RewriteLog compare the log's identity before the
  // cut.
  return OpenRead(name, handle);
}

std::int32_t MemoryFileSystem::OpenWriteFresh(const Text& name, NativeHandle& handle,
                                              bool& created) {
  const auto found = files_.find(name);
  if (found != files_.end() && !found->second->bytes.empty()) return kErrorFileExists;
  // Set only once the open is sure to succeed; a refusal leaves created as it was.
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
  const Text& bytes = open->file->bytes;
  // The inner min stops the subtraction from wrapping when another handle has cut the file below
  // this position. With 10 bytes, position 8 and size 4, got is 2; at the end it is 0, still with
  // success.
  got = std::min(size, bytes.size() - std::min(open->position, bytes.size()));
  if (got > 0) std::memcpy(buffer, bytes.data() + open->position, got);
  open->position += got;
  return 0;
}

std::int32_t MemoryFileSystem::Write(NativeHandle handle, const char* data, std::size_t size) {
  Open* open = Find(handle);
  if (!open) return kErrorInvalidHandle;
  Text& bytes = open->file->bytes;
  // Grows but never shrinks: 4 bytes written at position 8 of 10 make 12, while a write inside the
  // file overwrites in place.
  if (bytes.size() < open->position + size) bytes.resize(open->position + size);
  std::memcpy(bytes.data() + open->position, data, size);
  open->position += size;
  ++open->file->writes;
  return 0;
}

std::int32_t MemoryFileSystem::Truncate(NativeHandle handle) {
  Open* open = Find(handle);
  if (!open) return kErrorInvalidHandle;
  // Cuts the whole file, wherever the position stands; other handles keep their old positions.
  open->file->bytes.clear();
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
  identity.size = static_cast<std::int64_t>(open->file->bytes.size());
  // A count of writes and cuts stands in for both times, so a change that keeps the size still
  // makes two identities differ.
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

std::int32_t MemoryFileSystem::Erase(const Text& name) {
  return files_.erase(name) == 1 ? 0 : kErrorFileNotFound;
}

std::int32_t MemoryFileSystem::Names(const Text& name, NativeHandle handle) {
  Open* open = Find(handle);
  if (!open) return kErrorInvalidHandle;
  const auto found = files_.find(name);
  if (found == files_.end()) return kErrorFileNotFound;
  // Compares the objects, not their bytes: an identical file put under the name is still another
  // file.
  return found->second == open->file ? 0 : kErrorFileInvalid;
}

std::int32_t MemoryFileSystem::EraseOpen(const Text& name, NativeHandle handle, Text&) {
  const std::int32_t named = Names(name, handle);
  // A name already gone counts as erased, but another file under it is left alone and reported.
  if (named == kErrorFileNotFound) return 0;
  if (named) return named;
  files_.erase(name);
  return 0;
}

std::int32_t MemoryFileSystem::RenameOpen(const Text& name, NativeHandle handle,
                                          const Text& newName) {
  if (const auto named = Names(name, handle)) return named;
  // Also refuses a rename to the file's own name, which the erase below would otherwise lose.
  if (files_.count(newName) == 1) return kErrorFileExists;
  files_[newName] = files_[name];
  files_.erase(name);
  return 0;
}

std::int32_t MemoryFileSystem::CopyPermissions(NativeHandle from, NativeHandle to) {
  return Find(from) && Find(to) ? 0 : kErrorInvalidHandle;
}

bool MemoryFileSystem::IsPresent(const Text& path) {
  return files_.count(path) == 1;
}

}  // namespace logconv
