// The Windows file layer against the system itself: share modes, the read-only attribute,
// the system's own codes, case-blind names, and the find-file search behind FileIsPresent.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>

#include "logconv/base/InOutError.h"
#include "logconv/base/WideText.h"
#include "logconv/files/FileSystem.h"
#include "logconv/files/LineFile.h"
#include "logconv/rewrite/LogRewrite.h"
#include "logconv/system/HostText.h"
#include "tests/support/Disk.h"
#include "tests/support/ExpectFailure.h"
#include "tests/support/ForeignFolder.h"
#include "tests/support/LogAlone.h"
#include "tests/support/RecordingFileSystem.h"
#include "tests/support/RewriteFixtures.h"

using namespace logconv;
using namespace std::string_literals;
using namespace testing_support;

namespace {

class WindowsFileSystem : public testing::Test {
 protected:
  TempFolder folder_;
};

TEST_F(WindowsFileSystem, shouldGiveASharingViolationWhileASecondHandleForbidsWriting) {
  WriteBytes("log.cbr", "QSO: contacts");
  {
    LockHolder reader("log.cbr", /*exclusive=*/false);
    LineFile file(Disk());
    file.Bind("log.cbr");
    ExpectFailure([&] { file.OpenRewrite(); }, ERROR_SHARING_VIOLATION, "I/O error 32");
    file.OpenRead();  // readers may share it
    EXPECT_EQ(file.ReadLine(), "QSO: contacts");
    file.Close();
  }
  {
    LockHolder writer("log.cbr", /*exclusive=*/true);
    LineFile file(Disk());
    file.Bind("log.cbr");
    ExpectFailure([&] { file.OpenRead(); }, ERROR_SHARING_VIOLATION, "I/O error 32");
  }
  EXPECT_EQ(ReadBytes("log.cbr"), "QSO: contacts");
}

TEST_F(WindowsFileSystem, shouldLetOthersReadButNotWriteWhatItHasOpen) {
  WriteBytes("log.cbr", "QSO: contacts");
  LineFile file(Disk());
  file.Bind("log.cbr");
  file.OpenRead();
  const HANDLE reader = ::CreateFileA("log.cbr", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_NE(reader, INVALID_HANDLE_VALUE);
  ::CloseHandle(reader);
  const HANDLE writer = ::CreateFileA("log.cbr", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_EQ(writer, INVALID_HANDLE_VALUE);
  EXPECT_EQ(::GetLastError(), DWORD{ERROR_SHARING_VIOLATION});
  file.Close();
}

TEST_F(WindowsFileSystem, shouldReportTheSystemsOwnCodes) {
  WriteBytes("ro.txt", "keep");
  MakeReadOnly("ro.txt");
  WriteBytes("plain", "x");
  const struct {
    const char* name;
    std::int32_t openRead, erase, openFresh;  // in this order, as OpenWriteFresh creates
  } rows[] = {
      {"missing.txt", ERROR_FILE_NOT_FOUND, ERROR_FILE_NOT_FOUND, 0},
      {"no-such-folder\\x.txt", ERROR_PATH_NOT_FOUND, ERROR_PATH_NOT_FOUND, ERROR_PATH_NOT_FOUND},
      {"no-such-folder/x.txt", ERROR_PATH_NOT_FOUND, ERROR_PATH_NOT_FOUND, ERROR_PATH_NOT_FOUND},
      {"ro.txt", 0, ERROR_ACCESS_DENIED, ERROR_ACCESS_DENIED},
      {"plain\\x.txt", ERROR_PATH_NOT_FOUND, ERROR_PATH_NOT_FOUND, ERROR_PATH_NOT_FOUND},
  };
  auto codeOf = [](const std::function<void()>& operation) -> std::int32_t {
    try {
      operation();
      return 0;
    } catch (const EInOutError& error) {
      return error.ErrorCode();
    }
  };
  for (const auto& row : rows) {
    LineFile file(Disk());
    file.Bind(row.name);
    EXPECT_EQ(codeOf([&] { file.OpenRead(), file.Close(); }), row.openRead) << row.name;
    EXPECT_EQ(codeOf([&] { file.EraseFile(); }), row.erase) << row.name;
    EXPECT_EQ(codeOf([&] { file.OpenWriteFresh(), file.Close(); }), row.openFresh) << row.name;
  }
  EXPECT_EQ(ReadBytes("ro.txt"), "keep");
}

// A logger may save a log in place at the same size; what tells then is the last-write time,
// so the identity carries it, in the system's own ticks. (A program may set the change time
// back on Windows too; Wine keeps the Unix one, so only the last-write time is tried here.)
TEST_F(WindowsFileSystem, shouldCarryTheLastWriteTimeInTheIdentity) {
  WriteBytes("log.cbr", "QSO: contacts");
  FileSystem& system = Disk();
  NativeHandle handle = kNoHandle;
  ASSERT_EQ(system.OpenRewrite("log.cbr", handle), 0);
  FileIdentity before;
  ASSERT_EQ(system.Identify(handle, before), 0);
  FILETIME written{};
  ASSERT_TRUE(::GetFileTime(reinterpret_cast<HANDLE>(handle), nullptr, nullptr, &written));
  ULARGE_INTEGER later{};
  later.LowPart = written.dwLowDateTime;
  later.HighPart = written.dwHighDateTime;
  later.QuadPart += 20000000;  // two seconds on
  written.dwLowDateTime = later.LowPart;
  written.dwHighDateTime = later.HighPart;
  ASSERT_TRUE(::SetFileTime(reinterpret_cast<HANDLE>(handle), nullptr, nullptr, &written));
  FileIdentity after;
  ASSERT_EQ(system.Identify(handle, after), 0);
  EXPECT_EQ(after.size, before.size);
  EXPECT_EQ(after.modified, before.modified + 20000000);
  EXPECT_NE(after, before);
  EXPECT_EQ(system.Close(handle), 0);
}

// A same-size save whose last-write time is put back still changes the file's change time,
// which no program can set back: the identity carries that change time as the system gives it.
TEST_F(WindowsFileSystem, shouldCarryTheChangeTimeInTheIdentity) {
  WriteBytes("log.cbr", "QSO: contacts");
  FileSystem& system = Disk();
  NativeHandle handle = kNoHandle;
  ASSERT_EQ(system.OpenRewrite("log.cbr", handle), 0);
  FileIdentity identity;
  ASSERT_EQ(system.Identify(handle, identity), 0);
  FILE_BASIC_INFO basic{};
  ASSERT_TRUE(::GetFileInformationByHandleEx(reinterpret_cast<HANDLE>(handle), FileBasicInfo,
                                             &basic, sizeof basic));
  EXPECT_NE(basic.ChangeTime.QuadPart, 0);
  EXPECT_EQ(identity.changed, basic.ChangeTime.QuadPart);
  EXPECT_EQ(system.Close(handle), 0);
}

// Wine runs on a Unix file system, reachable as drive Z:, so a full disk can be had from its
// /dev/full. Windows has nothing of the kind to open; there the test cannot run.
bool UnderWine() {
  const HMODULE ntdll = ::GetModuleHandleA("ntdll.dll");
  return ntdll && ::GetProcAddress(ntdll, "wine_get_version");
}

TEST_F(WindowsFileSystem, shouldCarryTheSystemsCodeWhenTheDiskIsFull) {
  if (!UnderWine()) GTEST_SKIP() << "a full disk can be had on demand only under Wine";
  const HANDLE full =
      ::CreateFileA("Z:\\dev\\full", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(full, INVALID_HANDLE_VALUE);
  const std::string line = "QSO: 14000 CW\r\n";
  EXPECT_EQ(Disk().Write(reinterpret_cast<NativeHandle>(full), line.data(), line.size()),
            ERROR_DISK_FULL);
  EXPECT_EQ(InOutErrorMessage(ERROR_DISK_FULL), "I/O error 112");
  ::CloseHandle(full);
}

// A device has no end of its own to read to, and "NUL" would pass for an empty log.
TEST_F(WindowsFileSystem, shouldRefuseADeviceAsTheLog) {
  for (const std::string& device : {"NUL"s, "nul"s, "\\\\.\\NUL"s}) {
    LineFile file(Disk());
    file.Bind(device);
    ExpectFailure([&] { file.OpenRead(); }, ERROR_ACCESS_DENIED, "File access denied");
  }
}

TEST_F(RewriteFailure, shouldRefuseADeviceAsTheLogBeforeTheWorkFileIsMade) {
  const auto failure = RunExpectingFailure(Disk(), "NUL");
  EXPECT_EQ(failure.code, ERROR_ACCESS_DENIED);
  EXPECT_EQ(failure.message, "File access denied");
  EXPECT_TRUE(LogAloneHolding("log.cbr", kLog));
}

TEST_F(WindowsFileSystem, shouldRefuseADirectoryInTheWorkFilesPlaceWithAccessDenied) {
  MakeFolder("temp.txt");
  LineFile file(Disk());
  file.Bind("temp.txt");
  ExpectFailure([&] { file.OpenWriteFresh(); }, ERROR_ACCESS_DENIED, "File access denied");
}

TEST_F(WindowsFileSystem, shouldRefuseANameLongerThanAWindowsPathInsteadOfShorteningIt) {
  const std::string name(300, 'n');
  LineFile file(Disk());
  file.Bind(name);
  // Windows says 206; Wine, whose UTF-16 calls know no such limit, finds no such folder.
  std::int32_t code = 0;
  try {
    file.OpenWriteFresh();
  } catch (const EInOutError& failure) {
    code = failure.ErrorCode();
  }
  EXPECT_TRUE(code == ERROR_FILENAME_EXCED_RANGE || code == ERROR_FILE_NOT_FOUND ||
              code == ERROR_INVALID_NAME)
      << code;
  WIN32_FIND_DATAA found{};
  const HANDLE search = ::FindFirstFileA("n*", &found);
  EXPECT_EQ(search, INVALID_HANDLE_VALUE) << "created " << found.cFileName;
  if (search != INVALID_HANDLE_VALUE) ::FindClose(search);
}

TEST_F(RewriteFailure, shouldNeverOpenTheLogAsItsOwnWorkFileUnderAnyWindowsName) {
  WriteBytes("temp.txt", kLog);
  const std::string absolute = folder_.Path() + "\\temp.txt";
  // Names are case-blind here, so "TEMP.TXT" is the work file as well.
  for (const std::string& source : {"temp.txt"s, "TEMP.TXT"s, ".\\Temp.Txt"s, absolute}) {
    const auto failure = RunExpectingFailure(Disk(), source);
    EXPECT_EQ(failure.code, ERROR_SHARING_VIOLATION) << source;
    EXPECT_EQ(failure.message, "I/O error 32");
    EXPECT_EQ(ReadBytes("temp.txt"), kLog) << source;
  }
}

// From its creation to its erasure the work file is the run's alone: no other program may
// open it, rename it, erase it or put another file in its place, and the run erases exactly
// the file it made.
TEST_F(RewriteFailure, shouldLetNoOtherProgramTakeTheWorkFileWhileTheRunHoldsIt) {
  bool tried = false;
  RecordingFileSystem recorder;
  const auto tryToTakeIt = [&] {
    tried = true;
    const HANDLE reader = ::CreateFileW(L"temp.txt", GENERIC_READ, FILE_SHARE_READ, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_EQ(reader, INVALID_HANDLE_VALUE);
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    if (reader != INVALID_HANDLE_VALUE) ::CloseHandle(reader);
    EXPECT_FALSE(::MoveFileW(L"temp.txt", L"temp.old"));
    EXPECT_FALSE(::DeleteFileW(L"temp.txt"));
    WriteBytes("other.txt", "another program's notes");
    EXPECT_FALSE(::MoveFileExW(L"other.txt", L"temp.txt", MOVEFILE_REPLACE_EXISTING));
  };
  recorder.Before("Rewind temp.txt", 1, tryToTakeIt);
  recorder.Before("Erase temp.txt", 1, tryToTakeIt);
  { ChangeControlGroups(recorder, "log.cbr", kSerial, ""); }
  EXPECT_TRUE(tried);
  EXPECT_EQ(WithTimeAsT(ReadBytes("log.cbr")), kRewritten);
  EXPECT_TRUE(LogAloneHolding("other.txt", "another program's notes"));
}

TEST_F(WindowsFileSystem, shouldFindFilesAsTheSystemsSearchDoes) {
  MakeFolder("sub");
  WriteBytes("sub\\log.cbr", "x");
  MakeFolder("folder.cbr");
  EXPECT_TRUE(FileIsPresent(Disk(), "sub\\log.cbr"));
  EXPECT_TRUE(FileIsPresent(Disk(), "sub/log.cbr"));
  EXPECT_TRUE(FileIsPresent(Disk(), "SUB\\LOG.CBR"));
  EXPECT_TRUE(FileIsPresent(Disk(), folder_.Path() + "\\sub\\log.cbr"));
  EXPECT_TRUE(FileIsPresent(Disk(), "sub\\*.cbr"));
  EXPECT_TRUE(FileIsPresent(Disk(), "sub\\l?g.cbr"));
  EXPECT_FALSE(FileIsPresent(Disk(), "sub\\*.txt"));
  EXPECT_FALSE(
      FileIsPresent(Disk(), "s*\\log.cbr"));  // the search takes wildcards in the last part only
  // The search answers "." first in a folder that is not a drive's root, and that is a folder.
  EXPECT_FALSE(FileIsPresent(Disk(), "sub\\*"));
  EXPECT_FALSE(FileIsPresent(Disk(), "folder.cbr"));
  EXPECT_FALSE(FileIsPresent(Disk(), "sub"));
  EXPECT_FALSE(FileIsPresent(Disk(), "missing.cbr"));
  EXPECT_FALSE(FileIsPresent(Disk(), ""));
  EXPECT_FALSE(FileIsPresent(Disk(), "sub\\log.cbr\0x"s));
}

// Users' folders carry their names, in any script: every name reaches the system whole.
TEST_F(WindowsFileSystem, shouldRewriteALogInAFolderWhoseNameTheAnsiCodePageCannotHold) {
  const std::string& folder = kForeignFolder;
  const std::wstring& wideFolder = kWideForeignFolder;
  ASSERT_TRUE(::CreateDirectoryW(wideFolder.c_str(), nullptr));
  WriteBytes(folder + "\\log.cbr", kLog);
  // The log by its full name, with the folder current, as the window and the command line
  // leave it.
  ::SetCurrentDirectoryW(wideFolder.c_str());
  ChangeControlGroups(Disk(), folder_.Path() + "\\" + folder + "\\log.cbr",
                      ControlGroupMode::cgOther, "KR");
  ::SetCurrentDirectoryW(L"..");
  const HANDLE log = ::CreateFileW((wideFolder + L"\\log.cbr").c_str(), GENERIC_READ, 0, nullptr,
                                   OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(log, INVALID_HANDLE_VALUE);
  ::CloseHandle(log);
  EXPECT_NE(ReadBytes(folder + "\\log.cbr").find("N0CALL 599 KR N1CALL"), std::string::npos);
  EXPECT_FALSE(Exists(folder + "\\temp.txt"));
  EXPECT_TRUE(FileIsPresent(Disk(), folder + "\\*.cbr"));
}

// Every name comes from the system in UTF-16 and so is UTF-8 here; bytes that are not would
// stand for another name, and name nothing instead.
TEST_F(WindowsFileSystem, shouldRefuseANameThatIsNotUtf8AndCreateNothing) {
  LineFile file(Disk());
  file.Bind("log \xE6.cbr");
  ExpectFailure([&] { file.OpenWriteFresh(); }, ERROR_INVALID_NAME, "I/O error 123");
  WIN32_FIND_DATAW found{};
  const HANDLE search = ::FindFirstFileW(L"log*", &found);
  EXPECT_EQ(search, INVALID_HANDLE_VALUE);
  if (search != INVALID_HANDLE_VALUE) ::FindClose(search);
  EXPECT_FALSE(FileIsPresent(Disk(), "log \xE6.cbr"));
}

// A path the program builds is a Windows path, whatever separators the user typed: the full
// path of a log dropped or named at start-up, and the work file beside it.
TEST_F(WindowsFileSystem, shouldBuildPathsWithBackslashesWhateverWasTyped) {
  wchar_t current[1024] = {};
  ::GetCurrentDirectoryW(1024, current);
  const std::string here = logconv::Utf8FromWide(current);
  EXPECT_EQ(FullNameOr(Disk(), "logs/weekend/log.cbr"), here + "\\logs\\weekend\\log.cbr");
  EXPECT_EQ(FullNameOr(Disk(), "C:/logs\\weekend/log.cbr"), "C:\\logs\\weekend\\log.cbr");
  EXPECT_EQ(WorkFilePathFor("C:/logs/weekend/log.cbr"), "C:\\logs\\weekend\\temp.txt");
  EXPECT_EQ(WorkFilePathFor("logs/log.cbr"), "logs\\temp.txt");
}

}  // namespace
