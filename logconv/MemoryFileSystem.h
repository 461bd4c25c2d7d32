// A file layer whose files live in memory: for a log that comes from a stream rather than from
// a file (quillbeck-cli's standard input), so that it takes the very path of a rewrite on disk.
#pragma once

#include <map>
#include <memory>

#include "logconv/FileSystem.h"

namespace logconv {

// Names are taken as they are, without folders; nothing is shared with other programs, so no
// open ever meets another's hold. Flush has nothing to do.
class MemoryFileSystem final : public FileSystem {
 public:
  // Puts a file of that name with these bytes, or replaces the one there.
  void Put(const Text& name, Text bytes);
  // The bytes of the file of that name; empty when there is none.
  Text Bytes(const Text& name) const;

  std::int32_t OpenRead(const Text& name, NativeHandle& handle) override;
  std::int32_t OpenWrite(const Text& name, NativeHandle& handle) override;
  std::int32_t OpenRewrite(const Text& name, NativeHandle& handle) override;
  std::int32_t OpenWriteFresh(const Text& name, NativeHandle& handle, bool& created) override;
  std::int32_t OpenReplace(const Text& name, NativeHandle& handle, bool& created) override;
  std::int32_t Read(NativeHandle handle, char* buffer, std::size_t size, std::size_t& got) override;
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
  bool IsPresent(const Text& path) override;

 private:
  struct File {
    std::uint64_t number = 0;
    Text bytes;
    std::int64_t writes = 0;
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
