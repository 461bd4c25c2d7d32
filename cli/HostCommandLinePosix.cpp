// The command line on POSIX: the shell has expanded every pattern, and the terminal takes the
// program's bytes as they are.
#include "cli/HostCommandLine.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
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
