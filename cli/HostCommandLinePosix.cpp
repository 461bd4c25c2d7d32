// The command line on POSIX: the shell has expanded every pattern, and the terminal takes the
// program's bytes as they are.
#include "cli/HostCommandLine.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace cli {

std::vector<logconv::Text> ExpandWildcards(const logconv::Text& argument) {
  return {argument};
}

// A lock on the folder itself: every run of this program on it asks for the same one, and the
// system gives it up with the run, however the run ends.
FolderTurn::FolderTurn(const logconv::Text& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  while (::flock(fd, LOCK_EX) != 0) {
    if (errno != EINTR) {
      ::close(fd);
      return;
    }
  }
  held_ = fd;
}

FolderTurn::~FolderTurn() {
  if (held_ >= 0) ::close(static_cast<int>(held_));
}

void UseBinaryStandardStreams() {}

Utf8Console::Utf8Console() = default;
Utf8Console::~Utf8Console() = default;

}  // namespace cli
