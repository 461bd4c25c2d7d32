// A file layer for tests: passes every call to the host's, writes down each one, and can run
// a step of the test's own before a chosen call or make it fail with a chosen code.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "logconv/files/FileSystem.h"
#include "tests/support/Disk.h"

namespace testing_support {

class RecordingFileSystem final : public logconv::FileSystem {
 public:
  // Calls are named "OpenRead temp.txt", "OpenRewrite log.cbr",
  // "OpenWriteFresh temp.txt", "OpenReplace log.cbr.bak", "Read", "ReadAt", "Write",
  // "Truncate", "Rewind", "Identify", "Flush", "Close", "Names temp.txt", "Erase temp.txt"
  // (by name or through the open file alike), "Rename a.part a.bak",
  // "CopyPermissions log.cbr a.part", "LookUp log.cbr", "LookAtEntry temp.txt",
  // "FullName log.cbr", "SamePlace a.bak temp.txt"; for the calls on a handle the name of the
  // file opened on that handle is added ("Write temp.txt").
  std::vector<std::string> calls;
  // Largest number of bytes asked for by one Read.
  std::size_t largestRead = 0;
  // The number of bytes each Write handed over, in order, and the largest of them.
  std::vector<std::size_t> writeSizes;
  std::size_t LargestWrite() const;

  // Before the n-th call (from 1) whose name is exactly name, run step.
  void Before(const std::string& name, int n, std::function<void()> step);
  // Make the n-th call (from 1) whose name is exactly name fail with code, without doing it.
  void Fail(const std::string& name, int n, std::int32_t code);
  // Make the n-th Truncate of the file named (from 1) cut the file as asked, and then fail with
  // code, as a cut whose later part failed.
  void FailTruncateAfterTheCut(const std::string& name, int n, std::int32_t code);
  // The same for the first call whose name begins with start, for a file whose name is made
  // by the run.
  void BeforeWhereStarts(const std::string& start, std::function<void()> step);
  void FailWhereStarts(const std::string& start, std::int32_t code);

  std::int32_t OpenRead(const logconv::Text& name, logconv::NativeHandle& handle) override;
  std::int32_t OpenPeek(const logconv::Text& name, logconv::NativeHandle& handle) override;
  std::int32_t OpenRewrite(const logconv::Text& name, logconv::NativeHandle& handle) override;
  std::int32_t OpenWriteFresh(const logconv::Text& name, logconv::NativeHandle& handle,
                              bool& created) override;
  std::int32_t OpenReplace(const logconv::Text& name, logconv::NativeHandle& handle,
                           bool& created) override;
  std::int32_t Truncate(logconv::NativeHandle handle) override;
  std::int32_t Rewind(logconv::NativeHandle handle) override;
  std::int32_t Identify(logconv::NativeHandle handle, logconv::FileIdentity& identity) override;
  std::int32_t Read(logconv::NativeHandle handle, char* buffer, std::size_t size,
                    std::size_t& got) override;
  std::int32_t ReadAt(logconv::NativeHandle handle, std::int64_t offset, char* buffer,
                      std::size_t size, std::size_t& got) override;
  std::int32_t Write(logconv::NativeHandle handle, const char* data, std::size_t size) override;
  std::int32_t Flush(logconv::NativeHandle handle) override;
  std::int32_t Close(logconv::NativeHandle handle) override;
  std::int32_t Erase(const logconv::Text& name) override;
  std::int32_t Names(const logconv::Text& name, logconv::NativeHandle handle) override;
  std::int32_t EraseOpen(const logconv::Text& name, logconv::NativeHandle handle,
                         logconv::Text& leftAs) override;
  std::int32_t RenameOpen(const logconv::Text& name, logconv::NativeHandle handle,
                          const logconv::Text& newName) override;
  std::int32_t CopyPermissions(logconv::NativeHandle from, logconv::NativeHandle to) override;
  std::int32_t LookUp(const logconv::Text& path, logconv::EntryKind& kind) override;
  std::int32_t LookAtEntry(const logconv::Text& name, logconv::EntryKind& kind) override;
  std::int32_t FullName(const logconv::Text& name, logconv::Text& full) override;
  std::int32_t SamePlace(const logconv::Text& a, const logconv::Text& b, bool& same) override;
  std::int32_t NamesBeginningWith(const logconv::Text& besideName, const logconv::Text& prefix,
                                  std::vector<logconv::Text>& names) override;

 private:
  struct Plan {
    std::function<void()> step;
    std::int32_t code = 0;
  };
  // Records the call and answers the code it must fail with, or 0.
  std::int32_t Enter(const std::string& name);
  // Records an opening of name, does it with open unless told to fail, and remembers which
  // name the handle belongs to.
  template <typename Open>
  std::int32_t Opened(const std::string& call, const logconv::Text& name,
                      logconv::NativeHandle& handle, Open open) {
    if (const auto code = Enter(call + " " + name)) return code;
    const auto code = open();
    if (!code) names_[handle] = name;
    return code;
  }

  logconv::FileSystem& host_ = Disk();
  // The Truncates that cut and then fail, by their number.
  std::map<int, std::int32_t> failAfterCut_;
  std::string failAfterCutName_;
  int truncatesSeen_ = 0;
  std::map<logconv::NativeHandle, std::string> names_;
  std::map<std::string, int> seen_;
  std::map<std::pair<std::string, int>, Plan> plans_;
  // By the beginning of the name; each runs once.
  std::vector<std::pair<std::string, Plan>> startPlans_;
};

}  // namespace testing_support
