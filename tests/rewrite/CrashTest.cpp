// A rewrite killed with SIGKILL at many moments: afterwards the log holds exactly its old bytes
// or exactly the new ones, or else "temp.txt" holds exactly the new ones; a later run works, or
// keeps a "temp.txt" that holds data until the operator has moved it away.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <limits>
#include <regex>
#include <set>
#include <string>

#include "logconv/base/InOutError.h"
#include "logconv/rewrite/LogRewrite.h"
#include "tests/support/Disk.h"
#include "tests/support/RecordingFileSystem.h"
#include "tests/support/TempFolder.h"

using testing_support::Disk;

using namespace logconv;
using testing_support::Exists;
using testing_support::ReadBytes;
using testing_support::TempFolder;
using testing_support::WriteBytes;

namespace {

std::string WithoutTime(const std::string& bytes) {
  static const std::regex time("(SOAPBOX: Sent control group change by Quillbeck )[-0-9: ]{19}");
  return std::regex_replace(bytes, time, "$1T", std::regex_constants::format_first_only);
}

std::string SomeMegabytesOfLog() {
  std::string log = "START-OF-LOG: 3.0\r\nCALLSIGN: N0CALL\r\n";
  for (int i = 0; i < 40000; ++i) {
    log += "QSO: 14025 CW 2003-11-29 0000 N0CALL        599 001    K1ABC         599 " +
           std::to_string(i % 1000) + "    0\r\n";
  }
  return log + "END-OF-LOG:\r\n";
}

class CrashTest : public testing::Test {
 protected:
  void SetUp() override {
    old_ = SomeMegabytesOfLog();
    WriteBytes("reference.cbr", old_);
    ChangeControlGroups(Disk(), "reference.cbr", ControlGroupMode::cgSerialNumber, "");
    new_ = WithoutTime(ReadBytes("reference.cbr"));
    ::unlink("reference.cbr");
  }

  // Says which state the files were left in; fails on any state that loses contacts.
  std::string Outcome() {
    const std::string log = ReadBytes("log.cbr");
    const bool work = Exists("temp.txt");
    if (log == old_) return work ? "log untouched, temp.txt partial or complete" : "log untouched";
    if (WithoutTime(log) == new_) return work ? "log complete, temp.txt not yet erased" : "done";
    if (work && WithoutTime(ReadBytes("temp.txt")) == new_) {
      return "log being refilled, temp.txt complete";
    }
    ADD_FAILURE() << "contacts lost: log of " << log.size() << " bytes";
    return "lost";
  }

  // After a kill the files are not held. The next run works when "temp.txt" is gone or empty;
  // when it holds data it is refused with 80 and both files stay as the kill left them. The
  // operator then moves "temp.txt" away (back over the log when the log was being refilled),
  // and a run works.
  void ExpectALaterRunWorksOrKeepsTheWorkFile(const std::string& outcome) {
    const bool workHoldsData = Exists("temp.txt") && !ReadBytes("temp.txt").empty();
    const std::string log = ReadBytes("log.cbr");
    const std::string work = workHoldsData ? ReadBytes("temp.txt") : "";
    try {
      ChangeControlGroups(Disk(), "log.cbr", ControlGroupMode::cgSerialNumber, "");
      EXPECT_FALSE(workHoldsData) << "a temp.txt that held data was run over";
    } catch (const EInOutError& error) {
      EXPECT_TRUE(workHoldsData) << error.Message();
      EXPECT_EQ(error.ErrorCode(), 80);
      EXPECT_EQ(ReadBytes("log.cbr"), log);
      EXPECT_EQ(ReadBytes("temp.txt"), work);
      const bool wholeCopy = outcome == "log being refilled, temp.txt complete";
      ::rename("temp.txt", wholeCopy ? "log.cbr" : "temp.txt.moved");
      ChangeControlGroups(Disk(), "log.cbr", ControlGroupMode::cgSerialNumber, "");
      ::unlink("temp.txt.moved");
    }
    EXPECT_FALSE(Exists("temp.txt"));
    WriteBytes("log.cbr", old_);
  }

  TempFolder folder_;
  std::string old_;
  std::string new_;
};

// Kills the rewrite just before a chosen call to the file layer, so that every phase is hit.
TEST_F(CrashTest, shouldKeepOneWholeCopyWhenKilledInEveryPhase) {
  struct Moment {
    const char* call;
    int n;
    const char* phase;
  };
  const Moment moments[] = {
      {"OpenWriteFresh temp.txt", 1, "opening"}, {"Write temp.txt", 1, "first pass"},
      {"Write temp.txt", 10000, "first pass"},   {"Flush temp.txt", 1, "switch-over"},
      {"Rewind temp.txt", 1, "switch-over"},     {"OpenRewrite log.cbr", 1, "switch-over"},
      {"Truncate log.cbr", 1, "switch-over"},    {"Write log.cbr", 1, "second pass"},
      {"Write log.cbr", 15000, "second"},        {"Flush log.cbr", 1, "finishing"},
      {"Erase temp.txt", 1, "finishing"},
  };
  WriteBytes("log.cbr", old_);
  for (const auto& [call, n, phase] : moments) {
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      testing_support::RecordingFileSystem recorder;
      recorder.Before(call, n, [] { ::raise(SIGKILL); });
      ChangeControlGroups(recorder, "log.cbr", ControlGroupMode::cgSerialNumber, "");
      _exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << call << " #" << n << " was never reached";
    const std::string outcome = Outcome();
    std::printf("%s phase, killed before %s #%d: %s\n", phase, call, n, outcome.c_str());
    ExpectALaterRunWorksOrKeepsTheWorkFile(outcome);
  }
}

// How many bytes the process has handed to write() so far; -1 once it is gone.
long long BytesWrittenBy(pid_t process) {
  std::ifstream io("/proc/" + std::to_string(process) + "/io");
  std::string key;
  long long value = 0;
  while (io >> key >> value) {
    if (key == "wchar:") return value;
  }
  return -1;
}

// The command-line driver killed at moments spread over a whole run: each once it has written
// a given share of the bytes a whole run writes (the work file, then the log), read from the
// system's count of the process's writes, so that the moments are the same on a fast machine
// and a slow one.
TEST_F(CrashTest, shouldKeepOneWholeCopyWhenTheDriverIsKilledAtAnyMoment) {
  WriteBytes("log.cbr", old_);
  auto start = [] {
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
      ::execl(REWRITE_LOG_PATH, "rewrite-log", "log.cbr", "serial", nullptr);
      _exit(127);
    }
    return child;
  };
  const long long whole = 2 * static_cast<long long>(new_.size());
  std::set<std::string> seen;
  // The 26th run is never killed: it shows the end.
  for (int i = 0; i <= 25; ++i) {
    const long long share = i <= 24 ? whole * i / 24 : std::numeric_limits<long long>::max();
    const pid_t child = start();
    int status = 0;
    // Until the share is written, or the run has ended by itself before it.
    bool ended = false;
    while (!ended && BytesWrittenBy(child) < share) {
      ended = ::waitpid(child, &status, WNOHANG) == child;
    }
    if (!ended) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
    } else {
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "run " << i;
    }
    const std::string outcome = Outcome();
    std::printf("killed after %d/24 of the writes: %s\n", i, outcome.c_str());
    seen.insert(outcome);
    ExpectALaterRunWorksOrKeepsTheWorkFile(outcome);
  }
  // The first pass, the second one and the end are all met.
  EXPECT_TRUE(seen.count("log untouched, temp.txt partial or complete")) << seen.size();
  EXPECT_TRUE(seen.count("log being refilled, temp.txt complete")) << seen.size();
  EXPECT_TRUE(seen.count("done")) << seen.size();
}

}  // namespace
