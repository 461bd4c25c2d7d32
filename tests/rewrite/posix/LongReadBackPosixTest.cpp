// A log of more than 8 MiB is read back in parts side by side after its write-back: bytes that
// another program, ignoring the hold as POSIX lets it, writes into any part of it or adds at its
// end are found and kept as in a short log's walk, and the whole new log stays in "temp.txt".
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>

#include "logconv/files/SideBySideComparison.h"
#include "logconv/rewrite/LogRewrite.h"
#include "tests/support/Disk.h"
#include "tests/support/RewriteFixtures.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ThreadedDisk.h"

using namespace logconv;
using namespace testing_support;

namespace {

constexpr int kContacts = 150000;  // 9.3 MB, past the size compared side by side

class LongReadBackPosix : public testing::Test {
 protected:
  TempFolder folder_;
};

TEST_F(LongReadBackPosix, shouldFindAnotherProgramsBytesInAnyPartOfALongLog) {
  const std::string log = LogOfContacts(kContacts);
  MakeFolder("copy");
  WriteBytes("copy/log.cbr", log);
  ChangeControlGroups(Disk(), "copy/log.cbr", kSerial, "");
  const std::string rewritten = ReadBytes("copy/log.cbr");
  ASSERT_GE(static_cast<std::int64_t>(rewritten.size()), kSideBySideFrom);
  const auto lineOf = [&](std::size_t at) {
    return 1 + static_cast<int>(std::count(rewritten.begin(), rewritten.begin() + at, '\n'));
  };
  struct Case {
    const char* name;
    std::size_t at;  // where the other program's bytes stand
    std::function<void()> step;
  };
  // Where no line of the run's begins or ends, so that the bytes found are the two written.
  const std::size_t early = rewritten.find("N1CALL", 1000);
  const std::size_t late = rewritten.find("N1CALL", rewritten.size() - 100000);
  const auto writeInto = [](std::size_t at) {
    return [at] {
      std::fstream file("log.cbr", std::ios::in | std::ios::out | std::ios::binary);
      file.seekp(static_cast<std::streamoff>(at));
      file.write("xx", 2);
    };
  };
  const Case cases[] = {
      {"writtenIntoTheFirstPart", early, writeInto(early)},
      {"writtenIntoTheLastPart", late, writeInto(late)},
      {"addedAtTheEnd", rewritten.size(), [] { AppendBytes("log.cbr", kAppended); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes("log.cbr", log);
    ThreadedDisk disk;
    // Once the log is written back and flushed, as the first part is read.
    disk.AtReadAt(1, c.step);
    const Failure failure = RunExpectingFailure(disk, "log.cbr");
    EXPECT_FALSE(disk.ReadsAt().empty());
    EXPECT_EQ(failure.code, 32);
    const bool added = c.at == rewritten.size();
    if (added) {
      EXPECT_EQ(failure.message, AddedMeanwhileMessage(kAppended.size(), c.at + 1, lineOf(c.at)));
      EXPECT_EQ(ReadBytes("log.cbr.from-another-program"), kAppended);
    } else {
      const std::string where =
          "Another program wrote into the log while Quillbeck wrote it back: the 2 bytes at byte " +
          std::to_string(c.at + 1) + " (line " + std::to_string(lineOf(c.at)) + ") ";
      EXPECT_EQ(failure.message.substr(0, where.size()), where);
      EXPECT_EQ(ReadBytes("log.cbr.from-another-program"), "xx");
    }
    EXPECT_TRUE(WithTimeAsT(ReadBytes("temp.txt")) == WithTimeAsT(rewritten));
    RemoveFile("temp.txt");
    RemoveFile("log.cbr.from-another-program");
  }
}

}  // namespace
