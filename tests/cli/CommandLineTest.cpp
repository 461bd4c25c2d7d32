// quillbeck-cli: its command line, and real rewrites of the sample logs from another folder.
#include "cli/RunCommandLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "logconv/files/FileSystem.h"
#include "logconv/rewrite/LogRewrite.h"
#include "logconv/system/HostText.h"
#include "tests/support/CliRun.h"
#include "tests/support/Disk.h"
#include "tests/support/OtherProgram.h"
#include "tests/support/RecordingFileSystem.h"
#include "tests/support/RewriteFixtures.h"
#include "tests/support/UsageErrors.h"

using namespace testing_support;

namespace {

TEST(CommandLine, shouldRefuseACommandLineThatAsksForNothingSensible) {
  ExpectUsageErrors({
      {{}, "choose --serial or --text TEXT"},
      {{"log.cbr"}, "choose --serial or --text TEXT"},
      {{"--serial", "--text", "KR", "log.cbr"}, "--serial and --text cannot be given together"},
      {{"--serial"}, "no log given"},
      {{"--text", "KR", "--"}, "no log given"},
      {{"--serial", "--x", "log.cbr"}, "unknown option '--x'"},
      {{"-s", "log.cbr"}, "unknown option '-s'"},
      {{"log.cbr", "--text"}, "--text needs the text to write"},
      {{"--serial", ""}, "an empty name names no log"},
      {{"--serial", "--", ""}, "an empty name names no log"},
  });
}

TEST(CommandLine, shouldTellItsUseAndItsVersion) {
  const CliRun help = RunCli({"--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_EQ(help.out.rfind(kUsage, 0), 0u);
  EXPECT_NE(help.out.find("--text TEXT"), std::string::npos);
  EXPECT_EQ(help.err, "");
  const CliRun version = RunCli({"--serial", "--version", "log.cbr"});
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.out, "quillbeck-cli " QUILLBECK_VERSION "\n");
}

TEST(CommandLine, shouldTakeALogNamedLikeAnOptionAfterTheDoubleDash) {
  TempFolder folder;
  WriteBytes("--odd.cbr", kLog);
  const CliRun run = RunCli({"--text", "kr", "--", "--odd.cbr"});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out, "--odd.cbr: All sent control groups changed! (2 contact lines, \"KR\")\n");
  EXPECT_NE(ReadBytes("--odd.cbr").find("N0CALL 599 KR N1CALL"), std::string::npos);
  // After the double dash, "-" is a log of that name like any other.
  WriteBytes("-", kLog);
  const CliRun dash = RunCli({"--serial", "--", "-"});
  EXPECT_EQ(dash.code, 0) << dash.err;
  EXPECT_EQ(dash.out, "-" + kDone);
  EXPECT_EQ(WithTimeAsT(ReadBytes("-")), kRewritten);
}

// As the window after choosing each log: the work file beside the log, and the current
// directory as it was.
TEST(CommandLine, shouldRewriteTheSampleLogsFromAnotherFolder) {
  TempFolder folder;
  MakeFolder("contest logs");
  std::vector<std::string> logs;
  for (const char* name : {"alechussey-cqww.log", "alechussey-cqwpx_rtty.log", "thxo-CQWPX.log"}) {
    const std::string log = folder / ("contest logs/" + std::string(name));
    WriteBytes(log, ReadBytes(std::string(SAMPLE_LOGS_DIR) + "/" + name));
    logs.push_back(log);
  }
  TempFolder elsewhere;
  // A work file here would refuse every log: the rewrite must make its own beside each log.
  WriteBytes("temp.txt", "an operator's notes");
  // The CQ WW log sends zones, which --any-contest numbers all the same.
  const CliRun run = RunCli({"--serial", "--any-contest", logs[0], logs[1],
                             "../" + std::filesystem::path(folder.Path()).filename().string() +
                                 "/contest logs/thxo-CQWPX.log"});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 3);
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::current_path(), elsewhere.Path()));
  for (const auto& log : logs) {
    const std::string rewritten = ReadBytes(log);
    EXPECT_NE(rewritten.find("SOAPBOX: Sent control group change by Quillbeck "), std::string::npos)
        << log;
    EXPECT_NE(rewritten.find("\r\n"), std::string::npos);
  }
  EXPECT_FALSE(Exists(folder / "contest logs/temp.txt"));
  EXPECT_EQ(ReadBytes("temp.txt"), "an operator's notes");
}

TEST(CommandLine, shouldRewriteTheGoodLogsAndReportEachFailingOne) {
  TempFolder folder;
  WriteBytes("first.cbr", kLog);
  WriteBytes("vhf.cbr", ReadBytes(std::string(SAMPLE_LOGS_DIR) + "/alechussey-cqww_vhf.log"));
  const std::string vhf = ReadBytes("vhf.cbr");
  WriteBytes("last.cbr", kLog);
  const CliRun run = RunCli({"--serial", "first.cbr", "missing.cbr", "vhf.cbr", "last.cbr"});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.out, "first.cbr" + kDone + "last.cbr" + kDone);
  EXPECT_EQ(run.err,
            "missing.cbr: File not found. (code 2)\n"
            "vhf.cbr: Line 20 has no signal report before its seventh field, which is the "
            "received call: this log's sent exchange has one field, so nothing was changed. "
            "(code 13)\n");
  EXPECT_EQ(WithTimeAsT(ReadBytes("first.cbr")), kRewritten);
  EXPECT_EQ(WithTimeAsT(ReadBytes("last.cbr")), kRewritten);
  EXPECT_EQ(ReadBytes("vhf.cbr"), vhf);
  EXPECT_FALSE(Exists("missing.cbr"));
}

// The command line's refusals speak of the command line and its files, never of a window's
// buttons.
TEST(CommandLine, shouldWordItsRefusalsWithoutTheWindowsWords) {
  TempFolder folder;
  WriteBytes("log.cbr", kLog);
  CliRun run = RunCli({"--text", "K\rR", "log.cbr"});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err, "log.cbr: The fixed text must not contain a line end or Ctrl-Z. (code 87)\n");
  WriteBytes("temp.txt", "notes");
  run = RunCli({"--serial", "log.cbr"});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err,
            "log.cbr: The work file \"temp.txt\" already exists in the log's folder and is not "
            "empty, or is not a plain file, so nothing was changed. It may hold the whole log of "
            "an interrupted run: look at it, move it away, and try again. (code 80)\n");
  EXPECT_EQ(ReadBytes("log.cbr"), kLog);
  EXPECT_EQ(ReadBytes("temp.txt"), "notes");
}

// A log that cannot be written is reported, and the run over it leaves nothing in the folder
// that would stop the next log there, nor the next run over it once it can be written.
TEST(CommandLine, shouldRewriteTheNextLogOfAFolderAfterOneThatIsReadOnly) {
  TempFolder folder;
  WriteBytes("a.cbr", kLog);
  WriteBytes("b.cbr", kLog);
  MakeReadOnly("a.cbr");
  const auto outcome = RunUnprivileged(folder.Path(), [] {
    const CliRun run = RunCli({"--serial", "a.cbr", "b.cbr"});
    // What the unprivileged child printed comes back as a failure.
    throw logconv::EInOutError(run.code, run.out + run.err);
  });
  EXPECT_EQ(outcome.code, 1);
  EXPECT_EQ(outcome.message, "b.cbr" + kDone +
                                 "a.cbr: The log is read-only: this user may not write it, or it "
                                 "is on a disk that is read-only, so nothing was changed. (code "
                                 "5)\n");
  EXPECT_EQ(ReadBytes("a.cbr"), kLog);
  EXPECT_EQ(WithTimeAsT(ReadBytes("b.cbr")), kRewritten);
  EXPECT_FALSE(Exists("temp.txt"));
  MakeWritable("a.cbr");
  const CliRun again = RunCli({"--serial", "a.cbr"});
  EXPECT_EQ(again.code, 0) << again.err;
  EXPECT_EQ(WithTimeAsT(ReadBytes("a.cbr")), kRewritten);
}

// The same bytes as the window writes, in 64 KiB blocks rather than the window's 128 bytes.
TEST(CommandLine, shouldMoveALogInLargeBlocks) {
  TempFolder folder;
  const std::string log = "START-OF-LOG: 3.0\r\n" + LogOfContacts(3000) + "END-OF-LOG:\r\n";
  WriteBytes("window.cbr", log);
  logconv::ChangeControlGroups(Disk(), "window.cbr", kSerial, "");
  WriteBytes("cli.cbr", log);
  RecordingFileSystem recorder;
  {
    const CliRun run = RunCli({"--serial", "cli.cbr"}, "", logconv::SystemClock(), recorder);
    EXPECT_EQ(run.code, 0) << run.err;
  }
  EXPECT_EQ(WithTimeAsT(ReadBytes("cli.cbr")), WithTimeAsT(ReadBytes("window.cbr")));
  EXPECT_EQ(recorder.largestRead, 65536u);
  EXPECT_EQ(recorder.LargestWrite(), 65536u);
  // Durable in the same order as the window's: the work file before the log is cut.
  const auto flush = [&](const std::string& name) {
    return std::find_if(recorder.calls.begin(), recorder.calls.end(),
                        [&](const std::string& call) {
                          return call.rfind("Flush ", 0) == 0 && call.size() >= name.size() &&
                                 call.compare(call.size() - name.size(), name.size(), name) == 0;
                        }) -
           recorder.calls.begin();
  };
  const auto cut =
      std::find_if(recorder.calls.begin(), recorder.calls.end(),
                   [](const std::string& call) { return call.rfind("Truncate ", 0) == 0; }) -
      recorder.calls.begin();
  EXPECT_LT(flush("temp.txt"), cut);
}

TEST(CommandLine, shouldRewriteALogGivenTwiceTwice) {
  TempFolder folder;
  WriteBytes("log.cbr", kLog);
  const CliRun run = RunCli({"--serial", "log.cbr", "log.cbr"});
  EXPECT_EQ(run.code, 0) << run.err;
  const std::string twice = ReadBytes("log.cbr");
  EXPECT_NE(twice.find("SOAPBOX: SENT CONTROL GROUP CHANGE BY QUILLBECK "), std::string::npos);
  EXPECT_NE(twice.find("N0CALL 599       1 N1CALL"), std::string::npos);
}

// Holds what was written and what had been handed on (flushed) at each moment; writes fail
// once failing is set, as a full disk behind standard output would.
class WatchedOutput : public std::stringbuf {
 public:
  std::string handedOn;
  bool failing = false;

 protected:
  int sync() override {
    if (failing) return -1;
    handedOn = str();
    return 0;
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    return failing ? 0 : std::stringbuf::xsputn(s, n);
  }
};

// A script that is killed knows which logs were rewritten: a log's line has gone out before
// the next log is touched.
TEST(CommandLine, shouldHandOnEachLogsLineBeforeTheNextLog) {
  TempFolder folder;
  WriteBytes("a.cbr", kLog);
  WriteBytes("b.cbr", kLog);
  WatchedOutput watched;
  std::ostream out(&watched);
  std::ostringstream err;
  std::string beforeB;
  RecordingFileSystem recorder;
  recorder.Before("LookUp " + logconv::FullNameOr(Disk(), "b.cbr"), 1,
                  [&] { beforeB = watched.handedOn; });
  std::istringstream in;
  EXPECT_EQ(cli::RunCommandLine({"--serial", "a.cbr", "b.cbr", "c.cbr"}, in, out, err,
                                logconv::SystemClock(), recorder),
            1);
  EXPECT_EQ(beforeB, "a.cbr" + kDone);
  EXPECT_EQ(watched.handedOn, "a.cbr" + kDone + "b.cbr" + kDone);
}

// Output that cannot be written (a full disk behind it, a closed pipe) is a failure too.
TEST(CommandLine, shouldFailWhenItsOutputCannotBeWritten) {
  TempFolder folder;
  WriteBytes("a.cbr", kLog);
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--serial", "a.cbr"}, {"--version"}, {"--help"}}) {
    WatchedOutput watched;
    watched.failing = true;
    std::ostream out(&watched);
    std::ostringstream err;
    EXPECT_EQ(cli::RunCommandLine("quillbeck-cli", arguments, out, err), 1) << arguments[0];
  }
  EXPECT_NE(ReadBytes("a.cbr"), kLog);
}

#ifndef _WIN32
// A name with a line end in it stays on one line of the report, on either stream. (Windows
// names cannot hold one.)
TEST(CommandLine, shouldKeepANameWithALineEndOnOneLine) {
  TempFolder folder;
  const std::string name = "a\nb\rc\x01.cbr";
  WriteBytes(name, kLog);
  const CliRun run = RunCli({"--serial", name, "missing\n.cbr"});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.out, "a\\nb\\rc\\x01.cbr" + kDone);
  EXPECT_EQ(run.err.rfind("missing\\n.cbr: ", 0), 0u) << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1);
}

// A log in a folder the user may not enter is refused as access denied.
TEST(CommandLine, shouldSay5ForALogInAFolderThatCannotBeEntered) {
  TempFolder folder;
  MakeFolder("locked");
  WriteBytes("locked/log.cbr", kLog);
  std::string err;
  const auto outcome = RunUnprivileged(folder.Path(), [&] {
    ::chmod("locked", 0600);
    const CliRun run = RunCli({"--serial", "locked/log.cbr"});
    if (run.code != 1) throw logconv::EInOutError(1, "exit code " + std::to_string(run.code));
    throw logconv::EInOutError(0, run.err);
  });
  ::chmod("locked", 0700);
  EXPECT_EQ(outcome.message, "locked/log.cbr: File access denied. (code 5)\n");
  EXPECT_EQ(ReadBytes("locked/log.cbr"), kLog);
}

// A log in a folder that is not there is reported as such.
TEST(CommandLine, shouldSay3ForALogInAFolderThatIsNotThere) {
  TempFolder folder;
  const CliRun run = RunCli({"--serial", "no-folder/log.cbr"});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err, "no-folder/log.cbr: The folder of this log does not exist. (code 3)\n");
  EXPECT_FALSE(Exists("no-folder"));
}

// A script may run on in a folder that was removed meanwhile: full names still lead to their
// logs, and a relative one is reported with its code.
TEST(CommandLine, shouldRewriteLogsNamedInFullWhenTheCurrentFolderIsGone) {
  TempFolder folder;
  WriteBytes("full.cbr", kLog);
  MakeFolder("gone");
  ASSERT_EQ(::chdir("gone"), 0);
  ASSERT_EQ(::rmdir((folder / "gone").c_str()), 0);
  const CliRun run = RunCli({"--serial", folder / "full.cbr", "relative.cbr", folder / "full.cbr"});
  ASSERT_EQ(::chdir(folder.Path().c_str()), 0);
  EXPECT_EQ(run.code, 1);
  // The second run over the same log finds the first one's line, and says so.
  EXPECT_EQ(WithTimeAsT(run.out),
            folder / "full.cbr" + kDone + folder / "full.cbr" +
                ": All sent control groups changed! (2 contact lines, serials 1 to 2; rewritten "
                "by Quillbeck before, at T, so it has a second SOAPBOX line now)\n");
  EXPECT_EQ(run.err,
            "relative.cbr: The current folder no longer exists, so a log named relative to it "
            "cannot be found. (code 3)\n");
  EXPECT_NE(ReadBytes("full.cbr").find("SOAPBOX: SENT CONTROL GROUP CHANGE BY QUILLBECK "),
            std::string::npos);
  EXPECT_FALSE(Exists("temp.txt"));
}
#endif

}  // namespace
