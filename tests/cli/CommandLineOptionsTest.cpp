// quillbeck-cli's own options, beyond what the window does: the other spellings, a first serial
// number, a check that changes nothing, a backup, the standard streams, and what a run says it
// did.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/HostCommandLine.h"
#include "cli/RunCommandLine.h"
#include "logconv/files/FileSystem.h"
#include "logconv/files/host/FolderTurn.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/CliRun.h"
#include "tests/support/FolderSnapshot.h"
#include "tests/support/OtherProgram.h"
#include "tests/support/RecordingFileSystem.h"
#include "tests/support/RewriteFixtures.h"
#include "tests/support/TestClock.h"
#include "tests/support/UsageErrors.h"

using namespace testing_support;

namespace {

#ifdef _WIN32
constexpr char kSeparator = '\\';
#else
constexpr char kSeparator = '/';
#endif

TEST(CliOptions, shouldRefuseOptionsThatAskForNothingSensible) {
  const std::string firstRange = "--first needs a whole number from 1 to 999999999";
  const std::string finishAlone =
      "--finish takes only logs: it completes what the stopped run began";
  ExpectUsageErrors({
      {{"--text", "KR", "--first", "5", "log.cbr"}, "--first goes with --serial"},
      {{"--serial", "--first", "0", "log.cbr"}, firstRange},
      {{"--serial", "--first", "1000000000", "log.cbr"}, firstRange},
      {{"--serial", "--first", "12a", "log.cbr"}, firstRange},
      {{"--serial", "--first", "+5", "log.cbr"}, firstRange},
      {{"--serial", "--first=", "log.cbr"}, firstRange},
      {{"--serial", "log.cbr", "--first"}, firstRange},
      {{"--serial", "--backup=", "log.cbr"}, "--backup= needs a suffix for the backup"},
      {{"--serial", "-", "log.cbr"}, "- (the standard input) must be the only log"},
      {{"--serial", "--backup", "-"}, "the standard input has no backup: it is never changed"},
      {{"--serial=1", "log.cbr"}, "unknown option '--serial=1'"},
      {{"--finish", "--serial", "log.cbr"}, finishAlone},
      {{"--finish", "--check", "log.cbr"}, finishAlone},
      {{"--finish", "--backup", "log.cbr"}, finishAlone},
      {{"--finish"}, "no log given"},
      {{"--finish", "-"}, "- (the standard input) leaves nothing to finish"},
  });
}

TEST(CliOptions, shouldTakeTheShortAndTheJoinedSpellings) {
  const CliRun help = RunCli({"-h"});
  EXPECT_EQ(help.code, 0);
  EXPECT_EQ(help.out, RunCli({"--help"}).out);
  // Every option and every exit code is listed.
  for (const char* listed :
       {"--serial", "--first N", "--text TEXT", "--check", "--backup[=SUFFIX]", "-h, --help",
        "-V, --version", "--text=TEXT", "LOG -", "0 when", "1 when", "2 for"}) {
    EXPECT_NE(help.out.find(listed), std::string::npos) << listed;
  }
  EXPECT_EQ(RunCli({"-V"}).out, RunCli({"--version"}).out);
#ifdef _WIN32
  // As every Windows program takes it.
  const CliRun slashQuestion = RunCli({"/?"});
  EXPECT_EQ(slashQuestion.code, 0);
  EXPECT_EQ(slashQuestion.out, help.out);
#else
  // Elsewhere it is a name: "?" in the root folder.
  EXPECT_EQ(RunCli({"--serial", "/?"}).err, "/?: File not found. (code 2)\n");
#endif

  TempFolder folder;
  WriteBytes("log.cbr", kLog);
  EXPECT_EQ(RunCli({"--text=kr", "log.cbr"}).out,
            "log.cbr: All sent control groups changed! (2 contact lines, \"KR\")\n");
  EXPECT_NE(ReadBytes("log.cbr").find("N0CALL 599 KR N1CALL"), std::string::npos);
  // A text that itself holds "=" is taken whole.
  EXPECT_EQ(RunCli({"--text=a=b", "log.cbr"}).code, 0);
  EXPECT_NE(ReadBytes("log.cbr").find("N0CALL 599 A=B N1CALL"), std::string::npos);
}

TEST(CliOptions, shouldNumberFromTheFirstSerialGiven) {
  TempFolder folder;
  WriteBytes("a.cbr", kLog);
  WriteBytes("b.cbr", kLog);
  // An option counts for every log of the run, wherever it stands; the last one given wins.
  const CliRun run = RunCli({"--serial", "--first", "1418", "a.cbr", "--first=99999", "b.cbr"});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out,
            "a.cbr: All sent control groups changed! (2 contact lines, serials 99999 to 100000)\n"
            "b.cbr: All sent control groups changed! (2 contact lines, serials 99999 to "
            "100000)\n");
  EXPECT_NE(ReadBytes("b.cbr").find("N0CALL 599 99999 N1CALL"), std::string::npos);
  EXPECT_NE(ReadBytes("b.cbr").find("N0CALL 599 100000 N2CALL"), std::string::npos);
  WriteBytes("a.cbr", kLog);
  EXPECT_EQ(RunCli({"--serial", "--first", "1418", "a.cbr"}).out,
            "a.cbr: All sent control groups changed! (2 contact lines, serials 1418 to 1419)\n");
  EXPECT_NE(ReadBytes("a.cbr").find("N0CALL 599 1418 N1CALL"), std::string::npos);
}

// A check prints what each log holds and what a run would write, and changes nothing.
TEST(CliOptions, shouldCheckLogsAndChangeNothing) {
  TempFolder folder;
  std::string distinct = "START-OF-LOG: 3.0\r\n";
  for (int i = 1; i <= 120; ++i) {
    distinct += "QSO: 14000 CW 2003-01-01 0000 N0CALL 599 " +
                std::string(i < 10    ? "00"
                            : i < 100 ? "0"
                                      : "") +
                std::to_string(i) + " N1CALL 599 002\r\n";
  }
  WriteBytes("k3lr.log", distinct);
  std::string same;
  for (int i = 0; i < 7; ++i)
    same += "QSO: 14000 CW 2003-01-01 0000 N0CALL 599 33 N1CALL 599 002\r\n";
  WriteBytes("cr3dx.log", same);
  std::string few = same + "QSO: 14000 CW 2003-01-01 0000 N0CALL 599 05 N1CALL 599 002\r\n" +
                    "QSO: 14000 CW 2003-01-01 0000 N0CALL 599 05 N1CALL 599 002\r\n" +
                    "QSO: 14000 CW 2003-01-01 0000 N0CALL 599 14 N1CALL 599 002\r\n" +
                    "QSO: 14000 CW 2003-01-01 0000 N0CALL 599 4 N1CALL 599 002\r\n";
  WriteBytes("few.log", few);
  WriteBytes("vhf.log", kVhfLine + "\r\n");
  const FolderSnapshot before(".");
  CliRun run = RunCli({"--check", "--serial", "k3lr.log", "few.log"});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(
      run.out,
      "k3lr.log: 120 contact lines; the seventh field now holds 120 different values, "
      "\"001\" to \"120\"; --serial would write 1 to 120\n"
      "k3lr.log: the old serials run over the whole log: 1 to 120\n"
      "k3lr.log: a run would keep the numbers of all 120 serials it writes, and 120 lines change "
      "their spacing (the group is written in five columns)\n"
      "few.log: 11 contact lines; the seventh field now holds 4 different values, the "
      "commonest \"33\" on 7 lines, \"05\" on 2, \"14\" on 1; --serial would write 1 to 11\n"
      "few.log: over the whole log the old serials break in 10 places: 2 restarts (line 8 at "
      "2003-01-01 0000: 33 -> 5; line 11 at 2003-01-01 0000: 14 -> 4), 7 repeated numbers "
      "(line 2 at 2003-01-01 0000: 33 again; line 3 at 2003-01-01 0000: 33 again; line 4 at "
      "2003-01-01 0000: 33 again; ...), 1 gap (line 10 at 2003-01-01 0000: 5 -> 14)\n"
      "few.log: a run would change all 11 serials it writes: line 1: 33 -> 1, line 2: 33 -> 2, "
      "line 3: 33 -> 3, ...\n");
  run = RunCli({"--check", "--text", "kr", "cr3dx.log", "vhf.log", "nosuch.log"});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.out,
            "cr3dx.log: 7 contact lines; the seventh field now holds \"33\" on every line; --text "
            "would write \"KR\"\n");
  EXPECT_EQ(run.err,
            "vhf.log: a run would refuse this log: line 1 has no signal report before its "
            "seventh field, which is the received call: this log's sent exchange has one field. "
            "(code 13)\n"
            "nosuch.log: File not found. (code 2)\n");
  // The zone on every line is no series: refused as a run refuses it, and told as a story when
  // the log really sent serial numbers that its logger wrote wrong.
  run = RunCli({"--check", "--serial", "cr3dx.log"});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "cr3dx.log: a run would refuse this log: every contact line sends \"33\": a serial "
            "number is never the same twice, so this log's exchange is not one; --any-contest "
            "numbers it, if it really sent serial numbers that its logger wrote wrong. (code "
            "13)\n");
  EXPECT_EQ(RunCli({"--check", "--serial", "--any-contest", "--first", "7", "cr3dx.log"}).out,
            "cr3dx.log: 7 contact lines; the seventh field now holds \"33\" on every line; "
            "--serial would write 7 to 13\n"
            "cr3dx.log: over the whole log the old serials break in 6 places: 6 repeated numbers "
            "(line 2 at 2003-01-01 0000: 33 again; line 3 at 2003-01-01 0000: 33 again; line 4 "
            "at 2003-01-01 0000: 33 again; ...)\n"
            "cr3dx.log: a run would change all 7 serials it writes: line 1: 33 -> 7, line 2: 33 "
            "-> 8, line 3: 33 -> 9, ...\n");
  EXPECT_EQ(FolderSnapshot("."), before);
}

TEST(CliOptions, shouldKeepTheOldLogAsABackupWhenAsked) {
  TempFolder folder;
  const std::string old = "START-OF-LOG: 3.0\n" + kQso1 + "\n";
  WriteBytes("a.cbr", old);
  WriteBytes("b.cbr", old);
  CliRun run = RunCli({"--serial", "--backup", "a.cbr"});
  EXPECT_EQ(run.code, 0) << run.err;
  run = RunCli({"--serial", "--backup=.orig", "b.cbr"});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(ReadBytes("a.cbr.bak"), old);
  EXPECT_EQ(ReadBytes("b.cbr.orig"), old);
  EXPECT_NE(ReadBytes("a.cbr"), old);
  // A folder where the backup would go refuses the run before anything is touched.
  WriteBytes("c.cbr", old);
  MakeFolder("c.cbr.bak");
  const FolderSnapshot before(".");
  run = RunCli({"--serial", "--backup", "c.cbr"});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err, "c.cbr: The backup \"" + folder.Path() + kSeparator + "c.cbr.bak" +
                         "\" is a link, a folder or a device, or has a second name, so nothing was "
                         "changed: move it away, or name another backup. (code 80)\n");
  EXPECT_EQ(FolderSnapshot("."), before);
  // A backup that is there and holds anything else may be an original: it is never replaced.
  WriteBytes("e.cbr", old);
  WriteBytes("e.cbr.bak", "an older backup");
  const FolderSnapshot beforeE(".");
  run = RunCli({"--serial", "--backup", "e.cbr"});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err, "e.cbr: The backup \"" + folder.Path() + kSeparator + "e.cbr.bak" +
                         "\" is there already and holds something else than this log, so "
                         "nothing was changed: it may be the only copy of an original log. Move "
                         "it away, or name another backup. (code 80)\n");
  EXPECT_EQ(FolderSnapshot("."), beforeE);
  // The same log twice: the second run finds the first one's backup, which is not this log.
  WriteBytes("f.cbr", old);
  run = RunCli({"--serial", "--backup", "f.cbr", "f.cbr"});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(ReadBytes("f.cbr.bak"), old);
  // Without --backup, nothing is kept.
  WriteBytes("d.cbr", old);
  EXPECT_EQ(RunCli({"--serial", "d.cbr"}).code, 0);
  EXPECT_FALSE(Exists("d.cbr.bak"));
}

// "-": the log from the standard input, the new log to the standard output, and no file made;
// nothing at all goes out for a log that is refused.
TEST(CliOptions, shouldRewriteTheStandardInputToTheStandardOutput) {
  TempFolder folder;
  const FolderSnapshot before(".");
  CliRun run = RunCli({"--serial", "-"}, kLog);
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(WithTimeAsT(run.out), kRewritten);
  EXPECT_EQ(run.err, "");
  run = RunCli({"--text", "kr", "-"}, kVhfLine + "\r\n");
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "-: Line 1 has no signal report before its seventh field, which is the received call: "
            "this log's sent exchange has one field, so nothing was changed. (code 13)\n");
  run = RunCli({"--check", "--serial", "-"}, kLog);
  EXPECT_EQ(run.out,
            "-: 2 contact lines; the seventh field now holds \"001\" on every line; --serial "
            "would write 1 to 2\n"
            "-: over the whole log the old serials break in 1 place: 1 repeated number (line 3 "
            "at 2003-01-01 0001: 001 again)\n"
            "-: a run would change 1 of the 2 serials it writes: line 3: 1 -> 2\n");
  EXPECT_EQ(FolderSnapshot("."), before);
}

TEST(CliOptions, shouldSayWhatIsWrongWithANameThatIsNoLog) {
  TempFolder folder;
  MakeFolder("logs");
  const CliRun run = RunCli({"--serial", "nosuch.cbr", "logs"});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err,
            "nosuch.cbr: File not found. (code 2)\n"
            "logs: This is a folder, not a log. (code 5)\n");
  EXPECT_FALSE(Exists("temp.txt"));
}

#ifndef _WIN32
// Runs at once on logs of one folder take turns on its work file: every log is rewritten,
// none fails for meeting another run there, and nothing is left behind.
TEST(CliOptions, shouldTakeTurnsOnTheWorkFileWithRunsAtOnceInOneFolder) {
  TempFolder folder;
  const std::string log = "START-OF-LOG: 3.0\r\n" + LogOfContacts(300) + "END-OF-LOG:\r\n";
  for (int round = 0; round < 5; ++round) {
    std::vector<std::string> names;
    for (int i = 0; i < 40; ++i) {
      names.push_back("log" + std::to_string(i) + ".cbr");
      WriteBytes(names.back(), log);
    }
    std::vector<std::function<int()>> runs;
    for (int run = 0; run < 8; ++run) {
      runs.push_back([run, &names] {
        std::vector<std::string> arguments = {"--serial"};
        for (int i = run; i < 40; i += 8) arguments.push_back(names[i]);
        return RunCli(arguments).code;
      });
    }
    const std::vector<int> codes = RunTogether(runs);
    EXPECT_EQ(codes, std::vector<int>(8, 0)) << "round " << round;
    for (const std::string& name : names) {
      EXPECT_NE(ReadBytes(name).find("N0CALL 599  300 N1CALL"), std::string::npos) << name;
    }
    EXPECT_FALSE(Exists("temp.txt"));
  }
}

// Starts the built quillbeck-cli --serial log.cbr with its standard error going to err.txt,
// and answers whether it said that it waits for its turn in folder before it ended; its exit
// status comes back in status once it has ended.
bool ProgramWaitsForItsTurn(const std::string& folder, const std::function<void()>& release,
                            int& status, const std::string& log = "log.cbr",
                            const std::string& program = QUILLBECK_CLI_PATH) {
  ::unlink("err.txt");
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    const int err = ::open("err.txt", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ::dup2(err, STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    ::dup2(null, STDOUT_FILENO);
    ::execl(program.c_str(), "quillbeck-cli", "--serial", log.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  const std::string line = "quillbeck-cli: waiting for another run in " + folder + " to finish\n";
  // Until it says something, or ends without a word.
  for (;;) {
    if (Exists("err.txt") && ReadBytes("err.txt").find('\n') != std::string::npos) break;
    if (::waitpid(child, &status, WNOHANG) == child) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const bool said = ReadBytes("err.txt") == line;
  release();
  ::waitpid(child, &status, 0);
  return said;
}

// The turn is the log's folder's, whatever folder the run was started from: a run started
// elsewhere on a log of a folder that another run has waits for it.
TEST(CliOptions, shouldTakeTheTurnOfTheLogsFolderWhereverTheRunStarts) {
  TempFolder folder;
  MakeFolder("logs");
  MakeFolder("elsewhere");
  WriteBytes("logs/a.cbr", kLog);
  auto other = std::make_unique<logconv::FolderTurn>(folder.Path() + "/logs", [] {});
  std::filesystem::current_path("elsewhere");
  int status = -1;
  const bool waited = ProgramWaitsForItsTurn(
      std::filesystem::absolute("../logs").string(),
      [&] {
        EXPECT_EQ(ReadBytes("../logs/a.cbr"), kLog);
        other.reset();
      },
      status, "../logs/a.cbr");
  std::filesystem::current_path(folder.Path());
  EXPECT_TRUE(waited) << ReadBytes("elsewhere/err.txt");
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(WithTimeAsT(ReadBytes("logs/a.cbr")), kRewritten);
}

// A run waits for its turn for as long as another run of the program has the folder, says so
// after a second, and waits for the work file held by anything else (the window, another
// program) a few seconds only.
TEST(CliOptions, shouldWaitItsTurnBehindAnotherRunButNotForeverBehindOthers) {
  TempFolder folder;
  WriteBytes("log.cbr", kLog);
  int status = -1;
  {
    // Another run has the folder's turn until it is let go.
    auto other = std::make_unique<logconv::FolderTurn>(folder.Path(), [] {});
    EXPECT_TRUE(ProgramWaitsForItsTurn(
        folder.Path(),
        [&] {
          EXPECT_EQ(ReadBytes("log.cbr"), kLog);
          other.reset();
        },
        status));
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(WithTimeAsT(ReadBytes("log.cbr")), kRewritten);

  // In a folder that may be written but not read, by whoever may not read it. The program is
  // run from a copy beside the log: the build folder may lie where that user may not go (a
  // checkout in a folder of mode 700).
  WriteBytes("log.cbr", kLog);
  MakeFolder("program");
  const std::string program = folder.Path() + "/program/quillbeck-cli";
  std::filesystem::copy_file(QUILLBECK_CLI_PATH, program);
  ::chmod(program.c_str(), 0755);
  const auto outcome = RunUnprivileged(folder.Path(), [&] {
    ::chmod(folder.Path().c_str(), 0333);
    int waited = -1;
    auto other = std::make_unique<logconv::FolderTurn>(folder.Path(), [] {});
    const bool said = ProgramWaitsForItsTurn(
        folder.Path(), [&] { other.reset(); }, waited, "log.cbr", program);
    ::chmod(folder.Path().c_str(), 0755);
    if (!said) {
      throw logconv::EInOutError(1, "the run did not wait for its turn: " + ReadBytes("err.txt"));
    }
    if (!WIFEXITED(waited) || WEXITSTATUS(waited) != 0) {
      throw logconv::EInOutError(2, "the run failed: " + ReadBytes("err.txt"));
    }
  });
  EXPECT_FALSE(outcome.threw) << outcome.message;
  EXPECT_EQ(WithTimeAsT(ReadBytes("log.cbr")), kRewritten);

  // The turn is the log's folder's, not the current folder's, and it is held for the whole
  // rewrite: a run that is inside its first pass on one log keeps another log of its folder
  // waiting for the turn itself, not for temp.txt.
  MakeFolder("sub");
  WriteBytes("sub/a.cbr", kLog);
  WriteBytes("sub/b.cbr", kLog);
  int inside[2];
  int release[2];
  ASSERT_EQ(::pipe(inside), 0);
  ASSERT_EQ(::pipe(release), 0);
  std::fflush(nullptr);
  const pid_t first = ::fork();
  if (first == 0) {
    RecordingFileSystem recorder;
    recorder.Before("Write " + folder / "sub/temp.txt", 1, [&] {
      (void)!::write(inside[1], "i", 1);
      char go;
      (void)!::read(release[0], &go, 1);
    });
    _exit(RunCli({"--serial", "sub/a.cbr"}, "", logconv::SystemClock(), recorder).code);
  }
  char answer;
  ASSERT_EQ(::read(inside[0], &answer, 1), 1);
  int second = -1;
  EXPECT_TRUE(ProgramWaitsForItsTurn(
      folder / "sub", [&] { (void)!::write(release[1], "g", 1); }, second, "sub/b.cbr"));
  int firstStatus = -1;
  ::waitpid(first, &firstStatus, 0);
  for (const int end : {inside[0], inside[1], release[0], release[1]}) ::close(end);
  EXPECT_TRUE(WIFEXITED(firstStatus) && WEXITSTATUS(firstStatus) == 0);
  EXPECT_TRUE(WIFEXITED(second) && WEXITSTATUS(second) == 0) << ReadBytes("err.txt");
  EXPECT_EQ(WithTimeAsT(ReadBytes("sub/a.cbr")), kRewritten);
  EXPECT_EQ(WithTimeAsT(ReadBytes("sub/b.cbr")), kRewritten);

  // Another program's hold on temp.txt is waited for: let go on the run's third try, the run
  // takes the work file then.
  WriteBytes("log.cbr", kLog);
  WriteBytes("temp.txt", "");
  {
    auto foreign = std::make_unique<LockHolder>("temp.txt", /*exclusive=*/true);
    RecordingFileSystem recorder;
    recorder.Before("OpenWriteFresh " + folder / "temp.txt", 3, [&] { foreign.reset(); });
    testing_support::TestClock clock;
    const CliRun waited = RunCli({"--serial", "log.cbr"}, "", clock, recorder);
    EXPECT_EQ(waited.code, 0) << waited.err;
    EXPECT_EQ(clock.Waited(), 40);
  }
  EXPECT_EQ(WithTimeAsT(ReadBytes("log.cbr")), kRewritten);

  WriteBytes("log.cbr", kLog);
  WriteBytes("temp.txt", "");
  const LockHolder holder("temp.txt", /*exclusive=*/true);
  // Five seconds, measured on the run's clock, then 32.
  testing_support::TestClock clock;
  const CliRun run = RunCli({"--serial", "log.cbr"}, "", clock);
  EXPECT_EQ(run.code, 1);
  // The line says which file was held.
  EXPECT_EQ(run.err,
            "log.cbr: I/O error 32: the work file \"temp.txt\" beside the log is held by another "
            "program. Close that program, or let it finish, and try again. (code 32)\n");
  EXPECT_GE(clock.Waited(), 5000);
  EXPECT_LT(clock.Waited(), 5100);
  EXPECT_EQ(ReadBytes("log.cbr"), kLog);
}
#endif

// A log that is itself named temp.txt stands in its own work file's place: the line says so.
TEST(CliOptions, shouldSayWhenTheLogIsItselfNamedAsTheWorkFile) {
  TempFolder folder;
  // On Windows in any case, as the system finds names.
#ifdef _WIN32
  const std::string name = "TEMP.TXT";
#else
  const std::string name = "temp.txt";
#endif
  WriteBytes(name, kLog);
  testing_support::TestClock clock;
  const CliRun run = RunCli({"--serial", name}, "", clock);
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err, name +
                         ": I/O error 32: the log is itself named \"temp.txt\", the name of the "
                         "work file beside it. Rename the log and try again. (code 32)\n");
  EXPECT_EQ(ReadBytes(name), kLog);
}

}  // namespace

namespace {

// "quillbeck-cli --serial *" after an earlier --backup run names the backups as well: a backup
// of another log of the same run is left as it is, as the only copy of an original may be, and
// given alone it is a log like any other.
TEST(CliOptions, shouldNeverTakeTheBackupOfAnotherLogOfTheRunForALog) {
  TempFolder folder;
  struct Row {
    const char* name;
    std::vector<std::string> arguments;
    const char* backup;
    const char* suffixWords;
  };
  const Row rows[] = {
      {"rewrite", {"--serial", "a.cbr", "a.cbr.bak"}, "a.cbr.bak", ".bak"},
      {"check", {"--check", "--serial", "a.cbr.bak", "a.cbr"}, "a.cbr.bak", ".bak"},
      {"ownSuffix", {"--serial", "--backup=.orig", "a.cbr", "a.cbr.orig"}, "a.cbr.orig", ".orig"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    WriteBytes("a.cbr", kLog);
    WriteBytes(row.backup, kLog);
    const CliRun run = RunCli(row.arguments);
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err, std::string(row.backup) +
                           ": This looks like the backup of a.cbr (its name with " +
                           row.suffixWords +
                           "), so it was left as it is: it may be the only copy of an original "
                           "log. Give it alone to rewrite it. (code 80)\n");
    EXPECT_EQ(ReadBytes(row.backup), kLog);
    RemoveFile(row.backup);
    if (Exists("a.cbr.bak")) RemoveFile("a.cbr.bak");
  }
  WriteBytes("a.cbr.bak", kLog);
  EXPECT_EQ(RunCli({"--serial", "a.cbr.bak"}).code, 0);
  WriteBytes("a.cbr.orig", kLog);
  EXPECT_EQ(RunCli({"--serial", "a.cbr", "a.cbr.orig"}).code, 0);
}

}  // namespace
