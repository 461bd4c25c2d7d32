// The work file on Windows, against the system itself: a temp.txt that is a link or has a
// second name is refused and never written through, and each file of the rewrite reaches the
// disk (FlushFileBuffers) before the next step relies on it.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "logconv/files/windows/EntryAttributes.h"
#include "logconv/rewrite/LogRewrite.h"
#include "tests/files/windows/FileCallNotes.h"
#include "tests/support/Disk.h"
#include "tests/support/FolderSnapshot.h"
#include "tests/support/RewriteFixtures.h"

using namespace logconv;
using namespace testing_support;

namespace {

class WindowsWorkFile : public RewriteFailure {};

// Makes temp.txt a symbolic link to target; false where the system makes none that it then
// shows as a link (Wine 8 answers that it made one, and there is nothing there).
bool LinkTempTxtTo(const wchar_t* target) {
  if (!::CreateSymbolicLinkW(L"temp.txt", target, SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) &&
      !::CreateSymbolicLinkW(L"temp.txt", target, 0)) {
    return false;
  }
  const DWORD attributes = ::GetFileAttributesW(L"temp.txt");
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// What the opened work file must be, whatever the system can make here: every kind of entry
// that is not a fresh plain file is refused.
TEST(WindowsWorkFileRule, shouldTakeOnlyAPlainEmptyFileWithOneName) {
  struct Row {
    const char* name;
    std::uint32_t attributes;
    std::uint64_t size;
    std::uint32_t links;
    bool taken;
  };
  const Row rows[] = {
      {"plainEmpty", FILE_ATTRIBUTE_NORMAL, 0, 1, true},
      {"archivedEmpty", FILE_ATTRIBUTE_ARCHIVE, 0, 1, true},
      {"symbolicLinkOrJunction", FILE_ATTRIBUTE_REPARSE_POINT, 0, 1, false},
      {"linkWithArchive", FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_ARCHIVE, 0, 1, false},
      {"folder", FILE_ATTRIBUTE_DIRECTORY, 0, 1, false},
      {"device", FILE_ATTRIBUTE_DEVICE, 0, 1, false},
      {"holdsData", FILE_ATTRIBUTE_NORMAL, 1, 1, false},
      {"holdsFourGigabytes", FILE_ATTRIBUTE_NORMAL, std::uint64_t{1} << 32, 1, false},
      {"secondName", FILE_ATTRIBUTE_NORMAL, 0, 2, false},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(IsFreshPlainFile(row.attributes, row.size, row.links), row.taken) << row.name;
  }
}

// A link named temp.txt is opened as itself and refused; what it points to, data, an empty
// file or nothing at all, stays as it was, and nothing is made where it points.
TEST_F(WindowsWorkFile, shouldRefuseATempTxtThatIsALinkAndLeaveItsTargetAlone) {
  struct Target {
    const char* name;
    const wchar_t* wide;
    const char* bytes;  // nullptr: no such file
  };
  const Target targets[] = {
      {"notes.txt", L"notes.txt", "an operator's notes"},
      {"empty.txt", L"empty.txt", ""},
      {"nowhere.txt", L"nowhere.txt", nullptr},
  };
  for (const auto& target : targets) {
    SCOPED_TRACE(target.name);
    if (target.bytes) WriteBytes(target.name, target.bytes);
    if (!LinkTempTxtTo(target.wide)) {
      GTEST_SKIP() << "this system makes no symbolic link that it shows as one (Wine 8 does "
                      "not); the rule is checked by WindowsWorkFileRule";
    }
    const FolderSnapshot before(".");
    const Failure failure = RunExpectingFailure(Disk(), "log.cbr");
    EXPECT_EQ(failure.code, 80);
    EXPECT_EQ(FolderSnapshot("."), before);
    EXPECT_EQ(ReadBytes("log.cbr"), kLog);
    if (target.bytes) {
      EXPECT_EQ(ReadBytes(target.name), target.bytes);
    } else {
      EXPECT_FALSE(Exists(target.name));
    }
    ASSERT_TRUE(::DeleteFileW(L"temp.txt"));
    if (target.bytes) RemoveFile(target.name);
  }
  ExpectTheNextRunToWork();
}

// An empty temp.txt with a second name would hand the whole log to that other name.
TEST_F(WindowsWorkFile, shouldRefuseAnEmptyTempTxtWithASecondName) {
  WriteBytes("other.txt", "");
  ASSERT_TRUE(::CreateHardLinkW(L"temp.txt", L"other.txt", nullptr)) << ::GetLastError();
  const Failure failure = RunExpectingFailure(Disk(), "log.cbr");
  EXPECT_EQ(failure.code, 80);
  EXPECT_EQ(ReadBytes("log.cbr"), kLog);
  EXPECT_EQ(ReadBytes("other.txt"), "");
  EXPECT_EQ(ReadBytes("temp.txt"), "");
  RemoveFile("temp.txt");
  ExpectTheNextRunToWork();
}

std::size_t FirstOf(const std::vector<Text>& calls, const Text& call) {
  return static_cast<std::size_t>(std::find(calls.begin(), calls.end(), call) - calls.begin());
}

std::size_t LastOf(const std::vector<Text>& calls, const Text& call) {
  const auto found = std::find(calls.rbegin(), calls.rend(), call);
  return found == calls.rend() ? calls.size() : static_cast<std::size_t>(calls.rend() - found) - 1;
}

// A power cut at any moment leaves one complete copy: the log is emptied only once the whole
// work file is on the disk, and the work file is erased only once the whole log is, as the
// system's own calls show.
TEST_F(WindowsWorkFile, shouldFlushEachFileToTheDiskBeforeTheNextStepRelies) {
  std::vector<Text> calls;
  {
    const ScopedFileCallNotes noting(calls);
    ChangeControlGroups(Disk(), "log.cbr", kSerial, "");
  }
  const std::size_t end = calls.size();
  ASSERT_LT(LastOf(calls, "WriteFile temp.txt"), end);
  ASSERT_LT(FirstOf(calls, "SetEndOfFile log.cbr"), end);
  ASSERT_LT(LastOf(calls, "WriteFile log.cbr"), end);
  ASSERT_LT(FirstOf(calls, "EraseOnClose temp.txt"), end);
  EXPECT_LT(LastOf(calls, "WriteFile temp.txt"), FirstOf(calls, "FlushFileBuffers temp.txt"));
  EXPECT_LT(FirstOf(calls, "FlushFileBuffers temp.txt"), FirstOf(calls, "SetEndOfFile log.cbr"));
  EXPECT_LT(LastOf(calls, "WriteFile log.cbr"), LastOf(calls, "FlushFileBuffers log.cbr"));
  EXPECT_LT(LastOf(calls, "FlushFileBuffers log.cbr"), FirstOf(calls, "EraseOnClose temp.txt"));
  EXPECT_EQ(WithTimeAsT(ReadBytes("log.cbr")), kRewritten);
  EXPECT_FALSE(Exists("temp.txt"));
}

// A new backup is renamed to its name through the held handle, and that name is on the disk
// before the log is cut short.
TEST_F(WindowsWorkFile, shouldFlushTheBackupsNameBeforeTheLogIsCut) {
  std::vector<Text> calls;
  {
    const ScopedFileCallNotes noting(calls);
    RewriteOptions options;
    options.backupPath = "log.cbr.bak";
    (void)RewriteLog(Disk(), "log.cbr", options);
  }
  const auto renamed = std::find_if(calls.begin(), calls.end(), [](const Text& call) {
    return call.rfind("Rename log.cbr.bak.part-", 0) == 0;
  });
  ASSERT_NE(renamed, calls.end());
  const auto flushed = std::find(renamed, calls.end(), "FlushFileBuffers log.cbr.bak");
  ASSERT_NE(flushed, calls.end());
  EXPECT_LT(flushed, std::find(calls.begin(), calls.end(), "SetEndOfFile log.cbr"));
  EXPECT_EQ(ReadBytes("log.cbr.bak"), kLog);
}

}  // namespace
