// A file open through a FileSystem, closed by it when it goes out of scope.
#pragma once

#include <cstdint>
#include <utility>

#include "logconv/files/FileSystem.h"

namespace logconv {

// Owns one handle of one file system, which alone reads, writes and closes it: moved, never
// copied, and closed without a word when it goes out of scope. Close is the way to learn
// whether closing worked.
class FileHandle {
 public:
  FileHandle() = default;
  FileHandle(FileSystem& system, NativeHandle handle) noexcept
      : system_(&system), handle_(handle) {}
  ~FileHandle() { (void)Close(); }
  FileHandle(FileHandle&& other) noexcept
      : system_(other.system_), handle_(std::exchange(other.handle_, kNoHandle)) {}
  FileHandle& operator=(FileHandle&& other) noexcept {
    if (this != &other) {
      (void)Close();
      system_ = other.system_;
      handle_ = std::exchange(other.handle_, kNoHandle);
    }
    return *this;
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;

  NativeHandle Get() const noexcept { return handle_; }
  explicit operator bool() const noexcept { return handle_ != kNoHandle; }
  // The file system that opened the file.
  FileSystem& System() const noexcept { return *system_; }
  // 0 or the Windows system error code. The handle is gone afterwards whatever the answer, and
  // closing again does nothing.
  std::int32_t Close() noexcept {
    if (handle_ == kNoHandle) return 0;
    return system_->Close(std::exchange(handle_, kNoHandle));
  }

 private:
  FileSystem* system_ = nullptr;
  NativeHandle handle_ = kNoHandle;
};

}  // namespace logconv
