// A file layer whose files live in memory: for a log that comes from a stream rather than from
// a file (quillbeck-cli's standard input), so that it takes the very path of a rewrite on disk.
#pragma once

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "logconv/files/FileSystem.h"

namespace logconv {

// Names are taken as they are, without folders; nothing is shared with other programs, so no
// open ever meets another's hold. Flush has nothing to do. A file's bytes are kept in pieces
// of a fixed size, so that a growing file is never copied to a larger place: a log rewritten
// here takes no more memory than its bytes and those of its work file.
class MemoryFileSystem final : public FileSystem {
 public:
  // Puts a file of that name with these bytes, or replaces the one there.
  void Put(const Text& name, const Text& bytes);
  // Adds bytes at the end of the file of that name, which is made when there is none.
  void Append(const Text& name, const char* data, std::size_t size);
  // The bytes of the file of that name; empty when there is none.
  Text Bytes(const Text& name) const;
  // Hands the bytes of the file of that name to take, piece by piece, in order.
  template <typename Take>
  void ForEachPiece(const Text& name, Take take) const {
    const auto found = files_.find(name);
    if (found == files_.end()) return;
    const File& file = *found->second;
    for (std::size_t at = 0; at < file.size; at += kPiece) {
      take(file.pieces[at / kPiece].get(), std::min(kPiece, file.size - at));
    }
  }

  std::int32_t OpenRead(const Text& name, NativeHandle& handle) override;
  std::int32_t OpenPeek(const Text& name, NativeHandle& handle) override;
  std::int32_t OpenRewrite(const Text& name, NativeHandle& handle) override;
  std::int32_t OpenWriteFresh(const Text& name, NativeHandle& handle, bool& created) override;
  std::int32_t OpenReplace(const Text& name, NativeHandle& handle, bool& created) override;
  std::int32_t Read(NativeHandle handle, char* buffer, std::size_t size, std::size_t& got) override;
  std::int32_t ReadAt(NativeHandle handle, std::int64_t offset, char* buffer, std::size_t size,
                      std::size_t& got) override;
  std::int32_t Write(NativeHandle handle, const char* data, std::size_t size) override;
  std::int32_t Truncate(NativeHandle handle) override;
  std::int32_t Rewind(NativeHandle handle) override;
  std::int32_t Identify(NativeHandle handle, FileIdentity& identity) override;
  std::int32_t Flush(NativeHandle handle) override;
  std::int32_t Close(NativeHandle handle) override;
  std::int32_t Erase(const Text& name) override;
  std::int32_t Names(const Text& name, NativeHandle handle) override;
  std::int32_t EraseOpen(const Text& name, NativeHandle handle, Text& leftAs) override;
  std::int32_t RenameOpen(const Text& name, NativeHandle handle, const Text& newName) override;
  std::int32_t CopyPermissions(NativeHandle from, NativeHandle to) override;
  std::int32_t LookUp(const Text& path, EntryKind& kind) override;
  std::int32_t LookAtEntry(const Text& name, EntryKind& kind) override;
  std::int32_t FullName(const Text& name, Text& full) override;
  std::int32_t SamePlace(const Text& a, const Text& b, bool& same) override;
  std::int32_t NamesBeginningWith(const Text& besideName, const Text& prefix,
                                  std::vector<Text>& names) override;

 private:
  static constexpr std::size_t kPiece = std::size_t{1} << 20;
  struct File {
    std::uint64_t number = 0;
    std::vector<std::unique_ptr<char[]>> pieces;
    std::size_t size = 0;
    std::int64_t writes = 0;
    // Writes size bytes at position, growing the file as needed.
    void WriteAt(std::size_t position, const char* data, std::size_t count);
    std::size_t ReadAt(std::size_t position, char* to, std::size_t count) const;
    void Clear();
  };
  struct Open {
    std::shared_ptr<File> file;
    std::size_t position = 0;
  };
  std::int32_t Opened(const std::shared_ptr<File>& file, NativeHandle& handle);
  Open* Find(NativeHandle handle);
  std::shared_ptr<File> Make(const Text& name);

  std::map<Text, std::shared_ptr<File>> files_;
  std::map<NativeHandle, Open> open_;
  NativeHandle nextHandle_ = 1;
  std::uint64_t nextFile_ = 1;
};

}  // namespace logconv
