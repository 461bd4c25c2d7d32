// A tmpfs in a mount namespace of a child's own: a real "disk full" that needs no privilege.
#include "tests/support/SmallFileSystem.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <stdexcept>

#include "tests/support/ChildProcess.h"

namespace testing_support {

namespace {

bool WriteFile(const char* path, const std::string& text) {
  const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  return ok;
}

// Becomes root of a new user namespace (when not root already) with a mount namespace of its
// own, whose mounts never reach the parent's.
bool EnterPrivateMountNamespace() {
  const uid_t uid = ::geteuid();
  const gid_t gid = ::getegid();
  if (uid == 0) {
    if (::unshare(CLONE_NEWNS) != 0) return false;
  } else {
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    if (!WriteFile("/proc/self/setgroups", "deny") ||
        !WriteFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
        !WriteFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")) {
      return false;
    }
  }
  return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

}  // namespace

ChildOutcome RunOnSmallFileSystem(const std::string& mountPoint, std::size_t bytes,
                                  const std::function<void()>& work, bool& available) {
  const std::string options = "size=" + std::to_string(bytes);
  return RunInChild(
      [&] {
        return EnterPrivateMountNamespace() &&
               ::mount("quillbeck-test", mountPoint.c_str(), "tmpfs", 0, options.c_str()) == 0 &&
               ::chdir(mountPoint.c_str()) == 0;
      },
      work, available);
}

void FillTheDisk() {
  const int fd = ::open("filler", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) throw std::runtime_error("cannot create the filler");
  const std::string block(4096, 'f');
  while (::write(fd, block.data(), block.size()) > 0) {
  }
  // The last page may still take a few bytes.
  while (::write(fd, "f", 1) > 0) {
  }
  ::close(fd);
}

}  // namespace testing_support
