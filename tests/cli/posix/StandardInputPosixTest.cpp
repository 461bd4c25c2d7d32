// quillbeck-cli's "-" as the real program meets its standard input: a read that fails in the
// middle, a non-blocking pipe whose writer pauses, a folder, nothing at all. A part of a log
// is never passed off as the whole.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <string>

#include "tests/support/Disk.h"
#include "tests/support/RewriteFixtures.h"
#include "tests/support/TempFolder.h"

using namespace testing_support;

namespace {

struct ProgramRun {
  int code = -1;
  std::string out;
  std::string err;
};

// Runs the built quillbeck-cli --serial - with input as its standard input (-1: closed); feed
// runs in this process meanwhile, to write what the program reads. Every other descriptor is
// opened close-on-exec, so that the program holds no writer of its own input.
ProgramRun RunProgram(
    int input, const std::function<void(pid_t)>& feed = [](pid_t) {},
    const char* output = "out.txt") {
  const pid_t child = ::fork();
  if (child == 0) {
    if (input >= 0) {
      ::dup2(input, STDIN_FILENO);
    } else {
      ::close(STDIN_FILENO);
    }
    const int out = ::open(output, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int err = ::open("err.txt", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ::dup2(out, STDOUT_FILENO);
    ::dup2(err, STDERR_FILENO);
    ::execl(QUILLBECK_CLI_PATH, "quillbeck-cli", "--serial", "-", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  feed(child);
  int status = 0;
  ::waitpid(child, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1,
          Exists("out.txt") ? ReadBytes("out.txt") : "", ReadBytes("err.txt")};
}

// The state letter of a process, as Linux shows it: 'S' while it sleeps in a call.
char StateOf(pid_t process) {
  const std::string stat = ReadBytes("/proc/" + std::to_string(process) + "/stat");
  const auto end = stat.rfind(')');
  return end == std::string::npos || end + 2 >= stat.size() ? '?' : stat[end + 2];
}

std::string RewriteOf(const std::string& log) {
  WriteBytes("whole.cbr", log);
  logconv::ChangeControlGroups(Disk(), "whole.cbr", kSerial, "");
  return WithTimeAsT(ReadBytes("whole.cbr"));
}

// A terminal whose other side has gone delivers what was written and then fails with EIO, as
// a disk or a network does in the middle of a file.
TEST(StandardInput, shouldFailWhenAReadFailsInTheMiddleAndWriteNothing) {
  TempFolder folder;
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  const int side = ::open(::ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(side, 0);
  termios raw{};
  ::tcgetattr(side, &raw);
  ::cfmakeraw(&raw);
  ::tcsetattr(side, TCSANOW, &raw);
  const std::string part = kLog.substr(0, 60);
  ASSERT_EQ(::write(side, part.data(), part.size()), static_cast<ssize_t>(part.size()));
  ::close(side);
  const ProgramRun run = RunProgram(master);
  ::close(master);
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("-: The standard input could not be read to its end ("), std::string::npos)
      << run.err;
}

// A pipe opened without waiting, whose writer pauses once the program has read all there was:
// the program waits for the rest, as it would on a pipe that waits.
TEST(StandardInput, shouldWaitForAPausingWriterOfANonBlockingPipe) {
  TempFolder folder;
  const std::string log = LogOfContacts(400);
  const std::string expected = RewriteOf(log);
  int pipe[2];
  ASSERT_EQ(::pipe2(pipe, O_CLOEXEC), 0);
  ::fcntl(pipe[0], F_SETFL, ::fcntl(pipe[0], F_GETFL) | O_NONBLOCK);
  const ProgramRun run = RunProgram(pipe[0], [&](pid_t program) {
    ::close(pipe[0]);
    const std::string first = log.substr(0, log.size() / 2);
    ASSERT_EQ(::write(pipe[1], first.data(), first.size()), static_cast<ssize_t>(first.size()));
    // Until the program has taken it all and waits for more (asleep, with nothing else to
    // wait for), or has ended: one that took the empty pipe for the end ends instead.
    for (;;) {
      int unread = 0;
      ::ioctl(pipe[1], FIONREAD, &unread);
      if (unread == 0 && StateOf(program) == 'S') break;
      siginfo_t ended{};
      if (::waitid(P_PID, program, &ended, WEXITED | WNOHANG | WNOWAIT) == 0 &&
          ended.si_pid == program) {
        break;
      }
    }
    const std::string rest = log.substr(first.size());
    // The rest goes to a reader that may have gone: that must not end the test.
    const auto previous = std::signal(SIGPIPE, SIG_IGN);
    (void)::write(pipe[1], rest.data(), rest.size());
    std::signal(SIGPIPE, previous);
    ::close(pipe[1]);
  });
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(WithTimeAsT(run.out), expected);
}

TEST(StandardInput, shouldSayWhenItIsAFolderOrClosed) {
  TempFolder folder;
  MakeFolder("logs");
  const int logs = ::open("logs", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ProgramRun run = RunProgram(logs);
  ::close(logs);
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "-: The standard input is a folder, not a log. (code 5)\n");
  run = RunProgram(-1);
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err, "-: The standard input is closed, so there is no log to read. (code 6)\n");
}

// A standard output that takes nothing (a full disk): the run fails and says so, though the
// log was read and rewritten whole.
TEST(StandardInput, shouldFailWhenTheStandardOutputCannotBeWritten) {
  TempFolder folder;
  WriteBytes("in.cbr", kLog);
  const int in = ::open("in.cbr", O_RDONLY | O_CLOEXEC);
  const ProgramRun run = RunProgram(
      in, [](pid_t) {}, "/dev/full");
  ::close(in);
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err, "quillbeck-cli: the log could not be written to standard output\n");
}

}  // namespace
