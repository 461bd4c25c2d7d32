// quillbeck-cli on Windows: the wildcards it expands itself, and the program as cmd starts it,
// with a folder whose name the ANSI code page cannot hold.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cli/ConsoleStreams.h"
#include "cli/HostCommandLine.h"
#include "cli/RunCommandLine.h"
#include "logconv/base/WideText.h"
#include "logconv/files/FileSystem.h"
#include "logconv/files/host/FolderTurn.h"
#include "tests/support/CliProcessWindows.h"
#include "tests/support/CliRun.h"
#include "tests/support/ForeignFolder.h"
#include "tests/support/LogAlone.h"
#include "tests/support/RecordingFileSystem.h"
#include "tests/support/RewriteFixtures.h"
#include "tests/support/RowName.h"

using namespace testing_support;

namespace {

const std::string kRewrittenLine = "N0CALL 599    1 N1CALL";

bool Rewritten(const std::string& path) {
  return ReadBytes(path).find(kRewrittenLine) != std::string::npos;
}

struct WildcardCase {
  const char* name;
  std::vector<std::string> arguments;
  int code;
  std::string out;
  std::string err;
};

void PrintTo(const WildcardCase& c, std::ostream* os) {
  *os << c.name;
}

class Wildcards : public testing::TestWithParam<WildcardCase> {
 protected:
  void SetUp() override {
    for (const char* name : {"a.cbr", "B.CBR", "c.cbrx", "d.log"}) WriteBytes(name, kLog);
    MakeFolder("e.cbr");
    MakeFolder("logs");
    WriteBytes("logs\\y.CBR", kLog);
    WriteBytes("logs\\x.cbr", kLog);
    MakeFolder("dots");
    for (const char* name : {"dots\\nodot", "dots\\log", "dots\\log.cbr"}) WriteBytes(name, kLog);
  }
  TempFolder folder_;
};

TEST_P(Wildcards, shouldExpandThemInTheLastPartOfTheName) {
  const CliRun run = RunCli(GetParam().arguments);
  EXPECT_EQ(run.code, GetParam().code);
  EXPECT_EQ(run.out, GetParam().out);
  EXPECT_EQ(run.err, GetParam().err);
  // Only what a case names is rewritten: no folder, no longer extension, no other type.
  EXPECT_FALSE(Rewritten("c.cbrx"));
  EXPECT_FALSE(Rewritten("d.log"));
}

// The program's own output is text, whose lines end in CR LF on Windows.
const std::string kDoneByTheProgram =
    ": All sent control groups changed! (2 contact lines, serials 1 to 2)\r\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, Wildcards,
    testing::Values(WildcardCase{"starInEitherCaseInNameOrder",
                                 {"--serial", "*.cbr"},
                                 0,
                                 "a.cbr" + kDone + "B.CBR" + kDone,
                                 ""},
                    WildcardCase{"questionMarkForOneLetter",
                                 {"--serial", "?.CBR"},
                                 0,
                                 "a.cbr" + kDone + "B.CBR" + kDone,
                                 ""},
                    WildcardCase{"inAFolder",
                                 {"--serial", "logs\\*"},
                                 0,
                                 "logs\\x.cbr" + kDone + "logs\\y.CBR" + kDone,
                                 ""},
                    WildcardCase{"afterTheDoubleDashToo",
                                 {"--serial", "--", "logs/?.cbr"},
                                 0,
                                 "logs/x.cbr" + kDone + "logs/y.CBR" + kDone,
                                 ""},
                    WildcardCase{"nothingMatches",
                                 {"--serial", "*.txt", "a.cbr"},
                                 1,
                                 "a.cbr" + kDone,
                                 "*.txt: No file matches this name. (code 2)\n"},
                    // The drive's own current folder, as cmd keeps one
                    // for each drive.
                    WildcardCase{"driveWithNoFolder",
                                 {"--serial", "C:*.cbr"},
                                 0,
                                 "C:a.cbr" + kDone + "C:B.CBR" + kDone,
                                 ""},
                    // As dir has it: a pattern that ends in ".*" takes
                    // names without any dot too.
                    WildcardCase{
                        "starDotStarForEveryName",
                        {"--serial", "dots\\*.*"},
                        0,
                        "dots\\log" + kDone + "dots\\log.cbr" + kDone + "dots\\nodot" + kDone,
                        ""},
                    WildcardCase{"dotStarForTheNameAloneToo",
                                 {"--serial", "dots\\log.*"},
                                 0,
                                 "dots\\log" + kDone + "dots\\log.cbr" + kDone,
                                 ""},
                    WildcardCase{"noWildcardInFolderNames",
                                 {"--serial", "l*s\\x.cbr"},
                                 1,
                                 "",
                                 "l*s\\x.cbr: The folder of this log does not exist. (code 3)\n"}),
    testing_support::RowName());

// While the program runs, the console reads its text as UTF-8, so that a name with letters
// outside the console's code page shows right; the console's own code page comes back after.
// What is shown on the console's screen from where the cursor stood, as many letters as
// expected holds.
std::wstring ShownOnTheConsole(HANDLE console, COORD from, std::size_t letters) {
  std::wstring shown(letters, L' ');
  DWORD read = 0;
  ::ReadConsoleOutputCharacterW(console, shown.data(), static_cast<DWORD>(letters), from, &read);
  shown.resize(read);
  return shown;
}

TEST(Utf8Console, shouldSwitchTheConsoleToUtf8WhileItLives) {
  // A console of the test's own, as cmd gives the program one.
  ::FreeConsole();
  ASSERT_TRUE(::AllocConsole()) << ::GetLastError();
  ASSERT_TRUE(::SetConsoleOutputCP(437)) << ::GetLastError();
  {
    cli::Utf8Console console;
    EXPECT_EQ(::GetConsoleOutputCP(), static_cast<UINT>(CP_UTF8));
  }
  EXPECT_EQ(::GetConsoleOutputCP(), 437u);

  // On the console every letter of a name shows, whatever its code page (437 holds neither
  // "Ł" nor "ź"): the lines go to it in UTF-16, a letter cut between two writes included; the
  // console's own buffer says what it shows.
  const HANDLE console =
      ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
  const HANDLE before = ::GetStdHandle(STD_OUTPUT_HANDLE);
  CONSOLE_SCREEN_BUFFER_INFO info{};
  const bool known =
      console != INVALID_HANDLE_VALUE && ::GetConsoleScreenBufferInfo(console, &info);
  EXPECT_TRUE(known) << ::GetLastError();
  if (known) {
    ::SetStdHandle(STD_OUTPUT_HANDLE, console);
    {
      cli::ConsoleStreams streams;
      // "Ölfeld Łódź.cbr: done", its "Ł" cut between two flushes.
      streams.Out() << "\xC3\x96lfeld \xC5" << std::flush << "\x81\xC3\xB3"
                    << "d\xC5\xBA.cbr: done" << std::flush;
      EXPECT_TRUE(streams.Out().good());
    }
    ::SetStdHandle(STD_OUTPUT_HANDLE, before);
    const std::wstring expected = L"\u00D6lfeld \u0141\u00F3d\u017A.cbr: done";
    const std::wstring shown = ShownOnTheConsole(console, info.dwCursorPosition, expected.size());
    EXPECT_TRUE(shown == expected) << logconv::Utf8FromWide(shown);
  }
  if (console != INVALID_HANDLE_VALUE) ::CloseHandle(console);
  ::FreeConsole();
}

// The program itself, started as cmd starts it: the whole command line in UTF-16.
struct Finished {
  DWORD code = 1;
  std::string out;
};

Finished RunProgram(const std::wstring& commandLine) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE read = nullptr;
  HANDLE write = nullptr;
  EXPECT_TRUE(::CreatePipe(&read, &write, &inherit, 0));
  ::SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = write;
  startup.hStdError = write;
  startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
  PROCESS_INFORMATION process{};
  std::wstring line = commandLine;
  const BOOL started = ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                        nullptr, &startup, &process);
  ::CloseHandle(write);
  Finished finished;
  EXPECT_TRUE(started) << ::GetLastError();
  if (!started) {
    ::CloseHandle(read);
    return finished;
  }
  char buffer[4096];
  DWORD got = 0;
  while (::ReadFile(read, buffer, sizeof buffer, &got, nullptr) && got > 0) {
    finished.out.append(buffer, got);
  }
  ::CloseHandle(read);
  ::WaitForSingleObject(process.hProcess, 60000);
  ::GetExitCodeProcess(process.hProcess, &finished.code);
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  return finished;
}

TEST(CliProgram, shouldRewriteLogsInAFolderWhoseNameTheAnsiCodePageCannotHold) {
  TempFolder folder;
  const std::string& name = kForeignFolder;
  MakeFolder(name);
  WriteBytes(name + "\\one.cbr", kLog);
  WriteBytes(name + "\\two.cbr", kLog);
  const std::wstring program = logconv::WideForDisplay(QUILLBECK_CLI_PATH);
  const std::wstring full = logconv::WideForDisplay(folder.Path() + "\\" + name);
  // The text arrives in UTF-16 too, and the log holds it in the ANSI code page, as the window
  // writes it; only a to z become capitals.
  const Finished byName =
      RunProgram(L"\"" + program + L"\" --text k\u00FC \"" + full + L"\\one.cbr\"");
  EXPECT_EQ(byName.code, 0u) << byName.out;
  EXPECT_EQ(byName.out, folder.Path() + "\\" + name +
                            "\\one.cbr: All sent control groups changed! (2 contact lines, "
                            "\"K\xC3\xBC\")\r\n");
  char letter[8] = {};
  ::WideCharToMultiByte(CP_ACP, 0, L"\u00FC", 1, letter, sizeof letter, nullptr, nullptr);
  EXPECT_NE(ReadBytes(name + "\\one.cbr").find(std::string("N0CALL 599 K") + letter + " N1CALL"),
            std::string::npos);
  EXPECT_FALSE(Exists(name + "\\temp.txt"));

  const Finished byPattern = RunProgram(L"\"" + program + L"\" --serial \"" + full + L"\\t*\"");
  EXPECT_EQ(byPattern.code, 0u) << byPattern.out;
  EXPECT_TRUE(Rewritten(name + "\\two.cbr"));
  EXPECT_EQ(byPattern.out, folder.Path() + "\\" + name + "\\two.cbr" + kDoneByTheProgram);
}

// The extended-length names that Windows programs pass for long paths: \\?\ is taken as it
// stands, also for a log deeper than 260 characters; \\.\ names a device, and is refused in
// words that say so.
TEST(CliProgram, shouldTakeExtendedLengthNamesAndRefuseDeviceNames) {
  TempFolder folder;
  std::string deep = folder.Path();
  while (deep.size() < 300) {
    const std::string part = "Contest Logs of the Weekend " + std::to_string(deep.size());
    deep += "\\" + part;
    ASSERT_TRUE(::CreateDirectoryW(logconv::WideForDisplay("\\\\?\\" + deep).c_str(), nullptr))
        << ::GetLastError();
  }
  const std::string log = "\\\\?\\" + deep + "\\log.cbr";
  {
    const HANDLE file = ::CreateFileW(logconv::WideForDisplay(log).c_str(), GENERIC_WRITE, 0,
                                      nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << ::GetLastError();
    DWORD written = 0;
    ASSERT_TRUE(::WriteFile(file, kLog.data(), static_cast<DWORD>(kLog.size()), &written, nullptr));
    ::CloseHandle(file);
  }
  const CliRun run = RunCli({"--serial", log});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out, log + kDone);
  const CliRun device = RunCli({"--serial", "\\\\.\\" + folder.Path() + "\\x.cbr"});
  EXPECT_EQ(device.code, 1);
  EXPECT_EQ(device.err, "\\\\.\\" + folder.Path() +
                            "\\x.cbr: This name is no file's: a device name (CON, NUL, COM1 ...) "
                            "or a character the system takes in no name. (code 123)\n");
}

// quillbeck-cli.exe started eight times at once on logs of one folder: the runs take turns on
// the folder's work file, and every log is rewritten.
TEST(CliProgram, shouldTakeTurnsOnTheWorkFileWithRunsAtOnceInOneFolder) {
  TempFolder folder;
  const std::string log = "START-OF-LOG: 3.0\r\n" + LogOfContacts(300) + "END-OF-LOG:\r\n";
  const std::wstring program = logconv::WideForDisplay(QUILLBECK_CLI_PATH);
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 40; ++i) WriteBytes("log" + std::to_string(i) + ".cbr", log);
    std::vector<PROCESS_INFORMATION> runs;
    for (int run = 0; run < 8; ++run) {
      std::wstring line = L"\"" + program + L"\" --serial";
      for (int i = run; i < 40; i += 8) line += L" log" + std::to_wstring(i) + L".cbr";
      STARTUPINFOW startup{};
      startup.cb = sizeof startup;
      PROCESS_INFORMATION process{};
      ASSERT_TRUE(::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                   nullptr, &startup, &process))
          << ::GetLastError();
      runs.push_back(process);
    }
    for (const PROCESS_INFORMATION& process : runs) {
      EXPECT_EQ(::WaitForSingleObject(process.hProcess, 120000), WAIT_OBJECT_0);
      DWORD code = 1;
      ::GetExitCodeProcess(process.hProcess, &code);
      EXPECT_EQ(code, 0u) << "round " << round;
      ::CloseHandle(process.hThread);
      ::CloseHandle(process.hProcess);
    }
    for (int i = 0; i < 40; ++i) {
      EXPECT_NE(ReadBytes("log" + std::to_string(i) + ".cbr").find("N0CALL 599  300 N1CALL"),
                std::string::npos)
          << i;
    }
    EXPECT_FALSE(Exists("temp.txt"));
  }
}

// What a run says while it waits for another run's turn on the folder.
std::string WaitingWords(const std::string& folder) {
  return "quillbeck-cli: waiting for another run in " + folder + " to finish";
}

// Rewrites a.cbr and b.cbr of the folder logs (relative to the current one, "" for it) at
// once: while this run is inside its first pass on a.cbr, quillbeck-cli.exe on b.cbr must say
// that it waits for another run, and then finish. Both logs are rewritten.
void ExpectTheSecondRunToWaitForTheTurn(const std::string& full, const std::string& logs) {
  WriteBytes(logs + "a.cbr", kLog);
  WriteBytes(logs + "b.cbr", kLog);
  const std::string folder = logs.empty() ? full : full + "\\" + logs.substr(0, logs.size() - 1);
  std::unique_ptr<CliProcess> second;
  std::string said;
  RecordingFileSystem recorder;
  recorder.Before("Write " + folder + "\\temp.txt", 1, [&] {
    second = std::make_unique<CliProcess>(std::vector<std::string>{"--serial", folder + "\\b.cbr"},
                                          "second-err.txt");
    said = second->WaitForWords("\n");
  });
  {
    const CliRun first = RunCli({"--serial", logs + "a.cbr"}, "", logconv::SystemClock(), recorder);
    EXPECT_EQ(first.code, 0) << first.err;
  }
  ASSERT_NE(second, nullptr);
  EXPECT_NE(said.find(WaitingWords(folder)), std::string::npos) << said;
  EXPECT_EQ(second->Finished(), 0u) << ReadBytes("second-err.txt");
  EXPECT_TRUE(Rewritten(logs + "a.cbr"));
  EXPECT_TRUE(Rewritten(logs + "b.cbr"));
}

// The turn is the folder's, among the programs of the machine, and it is held for the whole
// rewrite: while this run is inside its first pass on one log, quillbeck-cli.exe on another log
// of that folder waits for the turn itself, not for temp.txt.
TEST(CliProgram, shouldHoldTheFoldersTurnForTheWholeRewrite) {
  TempFolder folder;
  MakeFolder("sub");
  ExpectTheSecondRunToWaitForTheTurn(folder.Path(), "sub\\");
}

// A run that ended while it held the folder's turn, without giving it up (killed, or its
// thread gone), leaves the system's mutex abandoned: the next run takes the turn all the same
// and holds it for its whole rewrite.
TEST(CliProgram, shouldTakeATurnThatARunEndedWithoutGivingUp) {
  TempFolder folder;
  // The thread's turn is never given back: it ends with the thread, as it would with a run.
  std::thread ended([&] { (void)new logconv::FolderTurn(folder.Path(), [] {}); });
  ended.join();
  ExpectTheSecondRunToWaitForTheTurn(folder.Path(), "");
}

// The turn belongs to the folder, whatever name reaches it: another run that names it in
// other letters waits until the first has let it go.
TEST(FolderTurn, shouldMakeARunWaitForTheFolderByAnyOfItsNames) {
  TempFolder folder;
  MakeFolder("Logs");
  auto first = std::make_unique<logconv::FolderTurn>(folder.Path() + "\\Logs", [] {});
  std::atomic<bool> taken{false};
  std::atomic<bool> waitingLong{false};
  std::thread second([&] {
    const logconv::FolderTurn turn(folder.Path() + "\\LOGS\\.", [&] { waitingLong = true; });
    taken = true;
  });
  // The second says it waits long, which it does only while the first holds the turn.
  while (!waitingLong && !taken) std::this_thread::yield();
  EXPECT_FALSE(taken) << "the second run did not wait";
  first.reset();
  second.join();
  EXPECT_TRUE(taken);
}

// --text with a letter the system's code page cannot hold is refused before the log is
// touched, as the window refuses it; letters the code page holds pass.
TEST(CliProgram, shouldRefuseATextThatTheCodePageCannotHold) {
  TempFolder folder;
  WriteBytes("log.cbr", kLog);
  const CliRun run = RunCli({"--text", "K\xC5\x81", "log.cbr"});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err,
            "log.cbr: The fixed text holds \"\xC5\x81\", which the log cannot hold in this "
            "system's code page (" +
                std::to_string(::GetACP()) + "), so nothing was changed. (code 87)\n");
  EXPECT_TRUE(LogAloneHolding("log.cbr", kLog));
}

}  // namespace
