// An open file of the operating system that closes itself.
#pragma once

#include <cstdint>
#include <utility>

#include "logconv/files/FileSystem.h"

namespace logconv {

// Closes a file descriptor (POSIX) or a file HANDLE (Windows); answers 0 or the Windows
// system error code. The handle is gone afterwards whatever the answer. One implementation
// per platform, beside its file layer.
std::int32_t CloseNativeHandle(NativeHandle handle) noexcept;

// Owns one handle: moved, never copied, and closed without a word when it goes out of scope.
// A handle opened through a FileSystem is closed by that file system, which alone reads,
// writes and closes it; one the file layer opened for itself, by the system's own close.
// Close is the way to learn whether closing worked.
class FileHandle {
 public:
  FileHandle() = default;
  explicit FileHandle(NativeHandle handle) noexcept : handle_(handle) {}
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
  // The file system that opened the file; only for a handle opened through one.
  FileSystem& System() const noexcept { return *system_; }
  // Gives the handle up to the caller, who closes it from then on.
  NativeHandle Release() noexcept { return std::exchange(handle_, kNoHandle); }
  // 0 or the Windows system error code. The handle is gone afterwards whatever the answer, and
  // closing again does nothing.
  std::int32_t Close() noexcept {
    if (handle_ == kNoHandle) return 0;
    const NativeHandle handle = Release();
    return system_ ? system_->Close(handle) : CloseNativeHandle(handle);
  }

 private:
  FileSystem* system_ = nullptr;
  NativeHandle handle_ = kNoHandle;
};

}  // namespace logconv
