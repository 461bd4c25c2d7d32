// A command the program asks the operator to paste, pasted into a real shell: it runs exactly
// that command on exactly that log, whatever the log's name holds, and nothing else.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "logconv/system/ShellCommand.h"
#include "tests/support/CliRun.h"
#include "tests/support/LogAlone.h"
#include "tests/support/RecordingFileSystem.h"
#include "tests/support/RewriteFixtures.h"
#include "tests/support/RowName.h"

using namespace testing_support;

namespace {

std::string Absolute(const std::string& name) {
  return std::filesystem::absolute(name).string();
}

struct NameRow {
  const char* name;
  std::string log;
};

const NameRow kNames[] = {
    {"backticks", "x`touch CANARY`.cbr"},
    {"commandSubstitution", "x$(touch CANARY).cbr"},
    {"variable", "cost$HOME.cbr"},
    {"singleQuote", "it's mine'; touch CANARY; '.cbr"},
    {"doubleQuote", "the \"best\" log.cbr"},
    {"blanks", "contest  logs/weekend log.cbr"},
    {"windowsVariable", "a%PATH%b.cbr"},
    {"newline", "two\nlines; touch CANARY.cbr"},
    {"glob", "*.cbr"},
    {"leadingDash", "-n.cbr"},
    {"plain", "log.cbr"},
};

void PrintTo(const NameRow& row, std::ostream* os) {
  *os << row.name;
}

// Runs command in /bin/sh with a quillbeck-cli of the test's own first on the PATH, which
// writes the arguments it was given, each ended by a NUL; answers them.
std::string ArgumentsPastedCommandGives(const std::string& command) {
  MakeFolder("bin");
  WriteBytes("bin/quillbeck-cli",
             "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$ARGUMENTS\"\n");
  ::chmod("bin/quillbeck-cli", 0755);
  const std::string here = Absolute(".");
  const pid_t child = ::fork();
  if (child == 0) {
    ::setenv("PATH", (here + "/bin:/usr/bin:/bin").c_str(), 1);
    ::setenv("ARGUMENTS", (here + "/arguments").c_str(), 1);
    ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
  return Exists("arguments") ? ReadBytes("arguments") : "";
}

// Leaves log half written back: a run whose writing of the log fails after it began.
void LeaveAStoppedWriteBack(const std::string& log) {
  RecordingFileSystem recorder;
  recorder.Fail("Write " + Absolute(log), 2, 112);
  EXPECT_EQ(RunCli({"--serial", log}, "", logconv::SystemClock(), recorder).code, 1);
}

// The command that a refusal's words ask the operator to paste.
void CommandIn(const std::string& words, std::string& command) {
  const std::string start = "give the command  ";
  const auto from = words.find(start);
  const auto to = words.find("  or move");
  ASSERT_NE(from, std::string::npos) << words;
  ASSERT_NE(to, std::string::npos) << words;
  command = words.substr(from + start.size(), to - from - start.size());
}

class PastedCommand : public testing::TestWithParam<NameRow> {
 protected:
  TempFolder folder_;
};

TEST_P(PastedCommand, shouldGiveTheProgramExactlyTheLogsName) {
  const std::string& log = GetParam().log;
  const std::string command = logconv::CommandForShell({"quillbeck-cli", "--finish", log});
  EXPECT_EQ(ArgumentsPastedCommandGives(command), std::string("--finish\0", 9) + log + '\0')
      << command;
  EXPECT_FALSE(Exists("CANARY")) << command;
}

INSTANTIATE_TEST_SUITE_P(Names, PastedCommand, testing::ValuesIn(kNames), RowName());

// The very words of a run refused for a stopped write-back: the command in them, pasted, finishes
// that log and touches nothing else.
TEST(PastedCommandInWords, shouldFinishTheLogItNames) {
  TempFolder folder;
  const std::string log = "x`touch CANARY`$(touch CANARY) it's.cbr";
  WriteBytes(log, LogOfContacts(2000));
  LeaveAStoppedWriteBack(log);
  const CliRun refused = RunCli({"--serial", log});
  EXPECT_EQ(refused.code, 1);
  std::string command;
  ASSERT_NO_FATAL_FAILURE(CommandIn(refused.err, command));
  EXPECT_EQ(ArgumentsPastedCommandGives(command),
            std::string("--finish\0", 9) + Absolute(log) + '\0')
      << command;
  EXPECT_FALSE(Exists("CANARY"));
}

// The program as it was started, by its path: the command in its words, pasted into a shell
// as it stands, finishes the log from any folder.
TEST(PastedCommandInWords, shouldNameTheProgramAsItWasStarted) {
  TempFolder folder;
  const std::string log = "weekend log.cbr";
  WriteBytes(log, LogOfContacts(2000));
  LeaveAStoppedWriteBack(log);
  const std::string whole = ReadBytes("temp.txt");
  const pid_t child = ::fork();
  if (child == 0) {
    const int err = ::open("err.txt", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ::dup2(err, STDERR_FILENO);
    ::execl(QUILLBECK_CLI_PATH, QUILLBECK_CLI_PATH, "--serial", log.c_str(),
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
  const std::string words = ReadBytes("err.txt");
  std::string command;
  ASSERT_NO_FATAL_FAILURE(CommandIn(words, command));
  EXPECT_EQ(command.rfind(std::string(QUILLBECK_CLI_PATH) + " --finish ", 0), 0u) << command;
  MakeFolder("elsewhere");
  const pid_t shell = ::fork();
  if (shell == 0) {
    ::chdir("elsewhere");
    ::execl("/bin/sh", "sh", "-c", (command + " >/dev/null 2>&1").c_str(),
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::waitpid(shell, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
  EXPECT_TRUE(LogAloneHolding(log, whole));
}

}  // namespace
