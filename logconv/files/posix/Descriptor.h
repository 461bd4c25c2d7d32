// A file descriptor that the POSIX file layer opened for itself (a folder it holds, a file
// before it is handed out), closed when it goes out of scope. POSIX only.
#pragma once

#include <cstdint>
#include <utility>

namespace logconv {

// Closes fd without retrying: on Linux the descriptor is gone even when close reports EINTR.
// Answers 0 or the Windows system error code.
std::int32_t CloseDescriptor(int fd) noexcept;

// Owns one descriptor: moved, never copied, and closed without a word when it goes out of
// scope; Close is the way to learn whether closing worked.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) noexcept : fd_(fd) {}
  ~Descriptor() { (void)Close(); }
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    if (this != &other) {
      (void)Close();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int Get() const noexcept { return fd_; }
  explicit operator bool() const noexcept { return fd_ >= 0; }
  // Gives the descriptor up to the caller, who closes it from then on.
  int Release() noexcept { return std::exchange(fd_, -1); }
  std::int32_t Close() noexcept { return fd_ < 0 ? 0 : CloseDescriptor(Release()); }

 private:
  int fd_ = -1;
};

}  // namespace logconv
