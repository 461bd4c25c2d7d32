// The command line on POSIX: the shell has expanded every pattern, and the terminal takes the
// program's bytes as they are.
#include "cli/HostCommandLine.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sys/socket.h>
#include <sys/un.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "logconv/base/InOutError.h"
#include "logconv/system/PosixErrors.h"

namespace cli {

std::vector<logconv::Text> ExpandWildcards(const logconv::Text& argument) {
  return {argument};
}

bool IsSystemHelpOption(const logconv::Text&) {
  return false;
}

namespace {

// Tries take every 20 ms until it answers yes (true) or fails (false, with errno other than
// EWOULDBLOCK or EADDRINUSE); a second on, waitingLong is told once.
bool TakeWhenFree(const std::function<int()>& take, const std::function<void()>& waitingLong) {
  const auto start = std::chrono::steady_clock::now();
  bool told = false;
  for (;;) {
    if (take() == 0) return true;
    if (errno != EWOULDBLOCK && errno != EADDRINUSE && errno != EINTR) return false;
    if (!told && std::chrono::steady_clock::now() - start >= std::chrono::seconds(1)) {
      waitingLong();
      told = true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

#ifdef __linux__
// A folder that may be written but not read cannot be opened to be locked. Its turn is then a
// name of the machine's own, made of the folder's device and number, that only one process
// can hold, and that goes with it however it ends.
int TakeTurnByName(const char* folder, const std::function<void()>& waitingLong) {
  struct stat info {};
  if (::stat(folder, &info) != 0) return -1;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  const std::string name =
      "quillbeck-turn-" + std::to_string(info.st_dev) + "-" + std::to_string(info.st_ino);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // A leading NUL: the abstract namespace, which leaves nothing on the disk.
  std::memcpy(address.sun_path + 1, name.data(), name.size());
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
  if (!TakeWhenFree([&] { return ::bind(fd, reinterpret_cast<sockaddr*>(&address), length); },
                    waitingLong)) {
    ::close(fd);
    return -1;
  }
  return fd;
}
#endif

}  // namespace

// A lock on the folder itself: every run of this program on it asks for the same one, and the
// system gives it up with the run, however the run ends.
FolderTurn::FolderTurn(const logconv::Text& folder, const std::function<void()>& waitingLong) {
  const char* name = folder.empty() ? "." : folder.c_str();
  const int fd = ::open(name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
#ifdef __linux__
    if (errno == EACCES) held_ = TakeTurnByName(name, waitingLong);
#endif
    return;
  }
  if (!TakeWhenFree([fd] { return ::flock(fd, LOCK_EX | LOCK_NB); }, waitingLong)) {
    ::close(fd);
    return;
  }
  held_ = fd;
}

FolderTurn::~FolderTurn() {
  if (held_ >= 0) ::close(static_cast<int>(held_));
}

void UseBinaryStandardStreams() {}

void ReadStandardInput(const std::function<void(const char*, std::size_t)>& take) {
  struct stat info {};
  if (::fstat(STDIN_FILENO, &info) != 0) {
    throw logconv::EInOutError(logconv::kErrorInvalidHandle,
                               "The standard input is closed, so there is no log to read");
  }
  if (S_ISDIR(info.st_mode)) {
    throw logconv::EInOutError(logconv::kErrorAccessDenied,
                               "The standard input is a folder, not a log");
  }
  std::vector<char> block(64 * 1024);
  for (;;) {
    const ssize_t got =
        logconv::RetryInterrupted([&] { return ::read(STDIN_FILENO, block.data(), block.size()); });
    if (got > 0) {
      take(block.data(), static_cast<std::size_t>(got));
      continue;
    }
    if (got == 0) return;
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      // Opened without waiting by whoever gave it: wait here for the writer, as a read that
      // waits would.
      pollfd ready{STDIN_FILENO, POLLIN, 0};
      (void)logconv::RetryInterrupted([&] { return ::poll(&ready, 1, -1); });
      continue;
    }
    const int error = errno;
    throw logconv::EInOutError(logconv::WindowsErrorFromErrno(error),
                               "The standard input could not be read to its end (" +
                                   logconv::Text(std::strerror(error)) +
                                   "), so nothing was written");
  }
}

Utf8Console::Utf8Console() = default;
Utf8Console::~Utf8Console() = default;

}  // namespace cli
