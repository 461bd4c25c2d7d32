// The host's file layer as line files use it from threads of their own, with those calls in
// the test's hands: each write noted (its size and the thread that made it), one of them failed
// or held until the test lets it go; each read at an offset noted, one of them failed. Every
// other call passes to the disk as it is.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "logconv/files/FileSystem.h"
#include "tests/support/Disk.h"

namespace testing_support {

class ThreadedDisk final : public logconv::FileSystem {
 public:
  struct WriteSeen {
    std::size_t size = 0;
    std::thread::id thread;
  };
  // The writes made so far, in order.
  std::vector<WriteSeen> Writes();
  // The n-th Write (from 1) fails with code without writing.
  void FailWrite(int n, std::int32_t code);
  // The n-th Write waits, before writing, until LetGo; WaitUntilHeld returns once it waits.
  void HoldWrite(int n);
  void WaitUntilHeld();
  void LetGo();
  // The n-th Write runs step first, on the thread that makes it.
  void AtWrite(int n, std::function<void()> step);

  struct ReadAtSeen {
    std::int64_t offset = 0;
    std::thread::id thread;
  };
  // The reads at an offset made so far, in the order they came.
  std::vector<ReadAtSeen> ReadsAt();
  // Each read at an offset that asks for the byte at offset fails with code, reading nothing.
  void FailReadAtByte(std::int64_t offset, std::int32_t code);
  // The n-th read at an offset (from 1) runs step first, on the thread that makes it.
  void AtReadAt(int n, std::function<void()> step);

  bool TakesWritesFromAnotherThread() const override { return true; }
  bool TakesReadsAtFromManyThreads() const override { return true; }
  std::int32_t Write(logconv::NativeHandle handle, const char* data, std::size_t size) override;
  std::int32_t ReadAt(logconv::NativeHandle handle, std::int64_t offset, char* buffer,
                      std::size_t size, std::size_t& got) override;

  std::int32_t OpenRead(const logconv::Text& name, logconv::NativeHandle& handle) override {
    return disk_.OpenRead(name, handle);
  }
  std::int32_t OpenPeek(const logconv::Text& name, logconv::NativeHandle& handle) override {
    return disk_.OpenPeek(name, handle);
  }
  std::int32_t OpenRewrite(const logconv::Text& name, logconv::NativeHandle& handle) override {
    return disk_.OpenRewrite(name, handle);
  }
  std::int32_t OpenWriteFresh(const logconv::Text& name, logconv::NativeHandle& handle,
                              bool& created) override {
    return disk_.OpenWriteFresh(name, handle, created);
  }
  std::int32_t OpenReplace(const logconv::Text& name, logconv::NativeHandle& handle,
                           bool& created) override {
    return disk_.OpenReplace(name, handle, created);
  }
  std::int32_t Read(logconv::NativeHandle handle, char* buffer, std::size_t size,
                    std::size_t& got) override {
    return disk_.Read(handle, buffer, size, got);
  }
  std::int32_t Truncate(logconv::NativeHandle handle) override { return disk_.Truncate(handle); }
  std::int32_t Rewind(logconv::NativeHandle handle) override { return disk_.Rewind(handle); }
  std::int32_t Identify(logconv::NativeHandle handle, logconv::FileIdentity& identity) override {
    return disk_.Identify(handle, identity);
  }
  std::int32_t Flush(logconv::NativeHandle handle) override { return disk_.Flush(handle); }
  std::int32_t Close(logconv::NativeHandle handle) override { return disk_.Close(handle); }
  std::int32_t Erase(const logconv::Text& name) override { return disk_.Erase(name); }
  std::int32_t Names(const logconv::Text& name, logconv::NativeHandle handle) override {
    return disk_.Names(name, handle);
  }
  std::int32_t EraseOpen(const logconv::Text& name, logconv::NativeHandle handle,
                         logconv::Text& leftAs) override {
    return disk_.EraseOpen(name, handle, leftAs);
  }
  std::int32_t RenameOpen(const logconv::Text& name, logconv::NativeHandle handle,
                          const logconv::Text& newName) override {
    return disk_.RenameOpen(name, handle, newName);
  }
  std::int32_t CopyPermissions(logconv::NativeHandle from, logconv::NativeHandle to) override {
    return disk_.CopyPermissions(from, to);
  }
  std::int32_t LookUp(const logconv::Text& path, logconv::EntryKind& kind) override {
    return disk_.LookUp(path, kind);
  }
  std::int32_t LookAtEntry(const logconv::Text& name, logconv::EntryKind& kind) override {
    return disk_.LookAtEntry(name, kind);
  }
  std::int32_t FullName(const logconv::Text& name, logconv::Text& full) override {
    return disk_.FullName(name, full);
  }
  std::int32_t SamePlace(const logconv::Text& a, const logconv::Text& b, bool& same) override {
    return disk_.SamePlace(a, b, same);
  }
  std::int32_t NamesBeginningWith(const logconv::Text& besideName, const logconv::Text& prefix,
                                  std::vector<logconv::Text>& names) override {
    return disk_.NamesBeginningWith(besideName, prefix, names);
  }

 private:
  logconv::FileSystem& disk_ = Disk();
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<WriteSeen> writes_;
  int failAt_ = 0;
  std::int32_t failCode_ = 0;
  int holdAt_ = 0;
  int stepAt_ = 0;
  std::function<void()> step_;
  std::vector<ReadAtSeen> readsAt_;
  std::map<std::int64_t, std::int32_t> failReadAt_;
  int readAtStepAt_ = 0;
  std::function<void()> readAtStep_;
  bool held_ = false;
  bool letGo_ = false;
};

}  // namespace testing_support
