// A tmpfs in a mount namespace of a child's own: a real "disk full" that needs no privilege.
#include "tests/SmallFileSystem.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

#include "logconv/InOutError.h"

namespace testing_support {

namespace {

// Runs work in a forked child whose current directory is a tmpfs of limited size, and brings the
// result back as text over a pipe. The child enters a private mount namespace, mounts, changes
// into the mount and only then calls the work. The parent reads the text to its end, reaps the
// child and turns the text into a ChildOutcome. FillTheDisk writes to the current directory, so it
// belongs inside that work.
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
  // Read before unshare: in a new user namespace without maps, these calls would return the
  // overflow ids instead of the ones the maps need.
  const uid_t uid = ::geteuid();
  const gid_t gid = ::getegid();
  if (uid == 0) {
    if (::unshare(CLONE_NEWNS) != 0) return false;
  } else {
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    // The order matters: the kernel refuses an unprivileged gid_map write until setgroups is
    // denied.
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
  int channel[2];
  if (::pipe(channel) != 0) throw std::runtime_error("pipe failed");
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    ::close(channel[0]);
    std::string report = "unavailable";
    const std::string options = "size=" + std::to_string(bytes);
    if (EnterPrivateMountNamespace() &&
        ::mount("quillbeck-test", mountPoint.c_str(), "tmpfs", 0, options.c_str()) == 0 &&
        ::chdir(mountPoint.c_str()) == 0) {
      report = "ok";
      try {
        work();
      } catch (const logconv::EInOutError& error) {
        // Code, newline, message: error 112 travels as "112", a newline and "I/O error 112", and
        // the parent splits at the first newline.
        report = std::to_string(error.ErrorCode()) + "\n" + error.Message();
      } catch (...) {
        report = "other";
      }
    }
    (void)::write(channel[1], report.data(), report.size());
    // Leaves without unwinding the stack, so destructors of the parent's test objects don't run a
    // second time here.
    _exit(0);
  }
  ::close(channel[1]);
  // With the parent's own write end closed, read reports end of file once the child is gone.
  std::string report;
  char chunk[256];
  ssize_t n;
  while ((n = ::read(channel[0], chunk, sizeof chunk)) > 0) report.append(chunk, n);
  ::close(channel[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error("child failed with status " + std::to_string(status));
  }
  if (report == "other") throw std::runtime_error("child threw something unexpected");
  // If the namespace, mount or chdir was refused, the work never ran and the outcome keeps its
  // defaults, so callers must check this flag first.
  available = report != "unavailable";
  ChildOutcome outcome;
  if (available && report != "ok") {
    const auto newline = report.find('\n');
    outcome.threw = true;
    outcome.code = std::stoi(report.substr(0, newline));
    outcome.message = report.substr(newline + 1);
  }
  return outcome;
}

void FillTheDisk() {
  const int fd = ::open("filler", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) throw std::runtime_error("cannot create the filler");
  const std::string block(4096, 'f');
  // A short write still counts as progress; the loop ends when nothing more is accepted.
  while (::write(fd, block.data(), block.size()) > 0) {
  }
  // The last page may still take a few bytes.
  while (::write(fd, "f", 1) > 0) {
  }
  ::close(fd);
}

}  // namespace testing_support
