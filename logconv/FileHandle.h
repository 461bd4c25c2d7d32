// An open file of the operating system that closes itself.
#pragma once

#include <cstdint>
#include <utility>

#include "logconv/FileSystem.h"

namespace logconv {

// Closes a file descriptor (POSIX) or a file HANDLE (Windows); answers 0 or the Windows
// system error code. The handle is gone afterwards whatever the answer. One implementation
// per platform, beside its file layer.
std::int32_t CloseNativeHandle(NativeHandle handle) noexcept;

// Owns one handle: moved, never copied, and closed without a word when it goes out of scope.
// Close is the way to learn whether closing worked.
class FileHandle {
 public:
  FileHandle() = default;
  explicit FileHandle(NativeHandle handle) noexcept : handle_(handle) {}
  ~FileHandle() { (void)Close(); }
  FileHandle(FileHandle&& other) noexcept : handle_(other.Release()) {}
  FileHandle& operator=(FileHandle&& other) noexcept {
    if (this != &other) {
      (void)Close();
      handle_ = other.Release();
    }
    return *this;
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;

  NativeHandle Get() const noexcept { return handle_; }
  explicit operator bool() const noexcept { return handle_ != kNoHandle; }
  // Gives the handle up to the caller, who closes it from then on.
  NativeHandle Release() noexcept { return std::exchange(handle_, kNoHandle); }
  std::int32_t Close() noexcept { return handle_ == kNoHandle ? 0 : CloseNativeHandle(Release()); }

 private:
  NativeHandle handle_ = kNoHandle;
};

}  // namespace logconv
