// A run's turn on a folder on POSIX: a lock on the folder, or a name of the machine's own where
// the folder cannot be opened. Only POSIX calls live here.
#include "logconv/files/host/FolderTurn.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <string>
#include <thread>
#include <utility>

#include "logconv/files/posix/Descriptor.h"

namespace logconv {

namespace {

// Tries take every 20 ms until it answers yes (true) or fails (false, with errno other than
// EWOULDBLOCK or EADDRINUSE), or the run is stopped (false); a second on, waitingLong is told
// once.
bool TakeWhenFree(const std::function<int()>& take, const std::function<void()>& waitingLong,
                  const std::function<bool()>& stopped) {
  const auto start = std::chrono::steady_clock::now();
  bool told = false;
  for (;;) {
    if (take() == 0) return true;
    if (stopped()) return false;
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
int TakeTurnByName(const char* folder, const std::function<void()>& waitingLong,
                   const std::function<bool()>& stopped) {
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
  Descriptor socket(fd);
  if (!TakeWhenFree([&] { return ::bind(fd, reinterpret_cast<sockaddr*>(&address), length); },
                    waitingLong, stopped)) {
    return -1;
  }
  return socket.Release();
}
#endif

}  // namespace

struct FolderTurn::Held {
  Descriptor turn;
};

// A lock on the folder itself: every run of this program on it asks for the same one, and the
// system gives it up with the run, however the run ends.
FolderTurn::FolderTurn(const Text& folder, const std::function<void()>& waitingLong,
                       const std::function<bool()>& stopped) {
  const char* name = folder.empty() ? "." : folder.c_str();
  Descriptor opened(::open(name, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!opened) {
#ifdef __linux__
    if (errno == EACCES) {
      Descriptor byName(TakeTurnByName(name, waitingLong, stopped));
      if (byName) held_ = std::make_unique<Held>(Held{std::move(byName)});
    }
#endif
    return;
  }
  const int fd = opened.Get();
  if (!TakeWhenFree([fd] { return ::flock(fd, LOCK_EX | LOCK_NB); }, waitingLong, stopped)) {
    return;
  }
  held_ = std::make_unique<Held>(Held{std::move(opened)});
}

FolderTurn::~FolderTurn() = default;

}  // namespace logconv
