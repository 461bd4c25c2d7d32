// The POSIX side of the test helpers: file modes, a child that drops to "nobody", and a
// second process that holds a lock.
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "logconv/base/InOutError.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/OtherProgram.h"
#include "tests/support/TempFolder.h"

namespace testing_support {

// lstat looks at a link itself, so one whose target is gone still counts. Any failure of the call
// answers false, a parent folder that may not be searched included.
bool Exists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

void MakeFolder(const std::string& path) {
  if (::mkdir(path.c_str(), 0700) != 0) throw std::runtime_error("cannot create " + path);
}

void RemoveFile(const std::string& path) {
  if (::unlink(path.c_str()) != 0) throw std::runtime_error("cannot remove " + path);
}

void MakeReadOnly(const std::string& path) {
  ::chmod(path.c_str(), 0444);
}

void MakeWritable(const std::string& path) {
  struct stat info {};
  // chmod follows links, so without this return a link would have its target's mode changed. A
  // name that cannot be looked up is passed over silently.
  if (::lstat(path.c_str(), &info) != 0 || S_ISLNK(info.st_mode)) return;
  ::chmod(path.c_str(), S_ISDIR(info.st_mode) ? 0700 : 0644);
}

namespace {

void DropPrivilegesIfRoot(const std::string& folder) {
  // A run that is not root has nothing to give up, so folder keeps its owner.
  if (::geteuid() != 0) return;
  const passwd* nobody = ::getpwnam("nobody");
  const uid_t uid = nobody ? nobody->pw_uid : 65534;
  const gid_t gid = nobody ? nobody->pw_gid : 65534;
  // Ownership is handed over while the process is still root. lchown changes a link itself and
  // leaves its target alone.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    (void)::lchown(entry.path().c_str(), uid, gid);
  }
  (void)::chown(folder.c_str(), uid, gid);
  // The user id goes last: once it is dropped, the process may no longer change its groups. Exit
  // code 90 reaches the parent as a failed child, and RunInChild throws on it.
  if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) _exit(90);
}

// write may take only part of the data, so the rest is offered again from where it stopped. An
// error ends the loop without a word.
void WriteAll(int fd, const std::string& data) {
  const char* p = data.data();
  std::size_t left = data.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n <= 0) return;
    p += n;
    left -= static_cast<std::size_t>(n);
  }
}

}  // namespace

// Runs both functions in a forked copy of the process, so what they change in memory never reaches
// the caller. The result comes back as text through a pipe: "unprepared", "ok", "other", or an
// error code, a newline and the message.
ChildOutcome RunInChild(const std::function<bool()>& prepare, const std::function<void()>& work,
                        bool& prepared) {
  int channel[2];
  if (::pipe(channel) != 0) throw std::runtime_error("pipe failed");
  // Output still buffered at the fork would be copied into the child and could be printed twice.
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    ::close(channel[0]);
    std::string report = "unprepared";
    if (prepare()) {
      report = "ok";
      try {
        work();
      } catch (const logconv::EInOutError& error) {
        report = std::to_string(error.ErrorCode()) + "\n" + error.Message();
      } catch (...) {
        report = "other";
      }
    }
    WriteAll(channel[1], report);
    // _exit runs no destructors or exit handlers, so the child does not clean up what belongs to
    // the parent, such as its temporary folder.
    _exit(0);
  }
  ::close(channel[1]);
  // The pipe is read to its end before the wait; a child whose report overfilled the pipe would
  // otherwise block while the parent waited for it.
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
  prepared = report != "unprepared";
  ChildOutcome outcome;
  if (prepared && report != "ok") {
    // Only the first newline divides the report, so the message may hold others: "5\nno\nentry"
    // gives code 5 and message "no\nentry".
    const auto newline = report.find('\n');
    outcome.threw = true;
    outcome.code = std::stoi(report.substr(0, newline));
    outcome.message = report.substr(newline + 1);
  }
  return outcome;
}

ChildOutcome RunUnprivileged(const std::string& folder, const std::function<void()>& work) {
  bool prepared = false;
  return RunInChild(
      [&folder] {
        DropPrivilegesIfRoot(folder);
        return true;
      },
      work, prepared);
}

// Forks a child for each piece and holds them all at a read of the pipe, so that they start as
// nearly together as possible. The statuses come back in the order of work, whichever child ends
// first.
std::vector<int> RunTogether(const std::vector<std::function<int()>>& work) {
  int ready[2];
  if (::pipe(ready) != 0) throw std::runtime_error("pipe failed");
  std::fflush(nullptr);
  std::vector<pid_t> children;
  for (const auto& piece : work) {
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
      ::close(ready[1]);
      char go;
      (void)::read(ready[0], &go, 1);
      _exit(piece());
    }
    children.push_back(child);
  }
  ::close(ready[0]);
  // Closing the pipe lets every child's read return at once.
  ::close(ready[1]);
  std::vector<int> statuses;
  for (const pid_t child : children) {
    int status = 0;
    ::waitpid(child, &status, 0);
    // Only the low eight bits of a piece's result survive the exit, so 256 arrives as 0. A child
    // ended by a signal gives -1.
    statuses.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  }
  return statuses;
}

// Returns only once the child has reported its lock, so the caller can count on the file being
// locked from then on.
LockHolder::LockHolder(const std::string& path, bool exclusive) : holder_(-1) {
  int ready[2];
  if (::pipe(ready) != 0) throw std::runtime_error("pipe failed");
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    ::close(ready[0]);
    const int fd = ::open(path.c_str(), exclusive ? O_RDWR : O_RDONLY);
    // Zeroed start and length, counted from the beginning of the file, cover all of it, however
    // far it grows.
    struct flock lock {};
    lock.l_type = exclusive ? F_WRLCK : F_RDLCK;
    lock.l_whence = SEEK_SET;
    // F_OFD_SETLK does not wait: a conflicting lock makes it fail at once, and the answer is 'n'.
    const char answer = (fd >= 0 && ::fcntl(fd, F_OFD_SETLK, &lock) == 0) ? 'y' : 'n';
    (void)::write(ready[1], &answer, 1);
    for (;;) ::pause();
  }
  holder_ = child;
  ::close(ready[1]);
  // A child that dies before answering leaves this 'n' in place, which counts as a failure.
  char answer = 'n';
  (void)::read(ready[0], &answer, 1);
  ::close(ready[0]);
  if (answer != 'y') {
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // The destructor does not run when a constructor throws, so the child is killed and reaped
    // before this.
    throw std::runtime_error("the second process could not lock " + path);
  }
}

// The child's death closes its descriptor and so releases the lock; waiting for it means the lock
// is gone on return.
LockHolder::~LockHolder() {
  const auto child = static_cast<pid_t>(holder_);
  if (child > 0) {
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
  }
}

}  // namespace testing_support
