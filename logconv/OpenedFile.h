// A file opened through a FileSystem, which alone reads, writes and closes its handle.
#pragma once

#include <cstdint>
#include <utility>

#include "logconv/FileSystem.h"

namespace logconv {

// Owns one handle together with the file system that opened it: moved, never copied, and
// closed by that file system without a word when it goes out of scope. Close is the way to
// learn whether closing worked.
class OpenedFile {
 public:
  OpenedFile() = default;
  OpenedFile(FileSystem& system, NativeHandle handle) noexcept
      : system_(&system), handle_(handle) {}
  ~OpenedFile() { (void)Close(); }
  OpenedFile(OpenedFile&& other) noexcept
      : system_(other.system_), handle_(std::exchange(other.handle_, kNoHandle)) {}
  OpenedFile& operator=(OpenedFile&& other) noexcept {
    if (this != &other) {
      (void)Close();
      system_ = other.system_;
      handle_ = std::exchange(other.handle_, kNoHandle);
    }
    return *this;
  }
  OpenedFile(const OpenedFile&) = delete;
  OpenedFile& operator=(const OpenedFile&) = delete;

  explicit operator bool() const noexcept { return handle_ != kNoHandle; }
  NativeHandle Handle() const noexcept { return handle_; }
  // The file system that opened the file; only while one is open.
  FileSystem& System() const noexcept { return *system_; }
  // Closes the file; 0 or the Windows system error code. The handle is gone afterwards
  // whatever the answer, and closing again does nothing.
  std::int32_t Close() noexcept {
    if (handle_ == kNoHandle) return 0;
    return system_->Close(std::exchange(handle_, kNoHandle));
  }

 private:
  FileSystem* system_ = nullptr;
  NativeHandle handle_ = kNoHandle;
};

}  // namespace logconv
