// A rewrite of a log larger than a chunk, its blocks written behind in both passes: the same
// log as written in line, in the window's blocks and in quillbeck-cli's; a stop or a failed
// write while a thread writes leaves the log as it was and no work file.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "logconv/base/InOutError.h"
#include "logconv/rewrite/LogRewrite.h"
#include "logconv/system/StopRequest.h"
#include "tests/support/ReferenceText.h"
#include "tests/support/RewriteFixtures.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestClock.h"
#include "tests/support/ThreadedDisk.h"

using namespace logconv;
using namespace testing_support;
using namespace std::string_literals;

namespace {

constexpr int kContacts = 60000;  // 4.5 MB, four chunks and more

// A log in lower case whose contact lines send "001", "002" ..., and its rewrite.
std::string Log() {
  return "start-of-log: 3.0\r\ncallsign: n0call\r\n" + LogOfContacts(kContacts) + "end-of-log:\r\n";
}

std::string Rewritten() {
  std::string rewritten = "START-OF-LOG: 3.0\r\nCALLSIGN: N0CALL\r\n" + kSoapT;
  for (int i = 1; i <= kContacts; ++i) {
    // Five columns after the report, and a blank before a number as wide as them.
    const std::string serial = ReferenceSerial(i);
    rewritten += "QSO: 14000 CW 2003-01-01 0000 N0CALL 599" + (serial[0] == ' ' ? "" : " "s) +
                 serial + " N1CALL 599 002\r\n";
  }
  return rewritten + "END-OF-LOG:\r\n";
}

class WriteBehindRewrite : public testing::Test {
 protected:
  RewriteOptions Options(std::size_t blockSize) {
    RewriteOptions options;
    options.mode = ControlGroupMode::cgSerialNumber;
    options.blockSize = blockSize;
    options.clock = &clock_;
    return options;
  }

  TempFolder folder_;
  TestClock clock_;
};

TEST_F(WriteBehindRewrite, shouldWriteTheSameLogInEitherBlocks) {
  const std::string log = Log();
  const std::string rewritten = Rewritten();
  for (const std::size_t blockSize : {LineFile::kBufferSize, std::size_t{65536}}) {
    SCOPED_TRACE(blockSize);
    WriteBytes("log.cbr", log);
    ThreadedDisk disk;
    RewriteLog(disk, folder_ / "log.cbr", Options(blockSize));
    // Compared whole: a difference of 4 MB is no reading for anyone.
    EXPECT_TRUE(WithTimeAsT(ReadBytes("log.cbr")) == rewritten);
    EXPECT_FALSE(Exists("temp.txt"));
    std::size_t behind = 0;
    for (const ThreadedDisk::WriteSeen& write : disk.Writes()) {
      if (write.thread != std::this_thread::get_id()) ++behind;
    }
    // Most blocks of both passes went from the threads.
    EXPECT_GT(behind, disk.Writes().size() / 2);
  }
}

// In the first pass, the work file's blocks being written: the run stops at its next line, or
// the failure of a block is told, and the log is as it was.
TEST_F(WriteBehindRewrite, shouldLeaveTheLogWholeWhenStoppedOrFailedWhileBlocksAreWritten) {
  const std::string log = Log();
  for (const bool stop : {true, false}) {
    SCOPED_TRACE(stop ? "stopped" : "failed");
    WriteBytes("log.cbr", log);
    ThreadedDisk disk;
    StopRequest request;
    RewriteOptions options = Options(LineFile::kBufferSize);
    options.stop = &request;
    constexpr int kWrite = 9000;  // in the second chunk of the work file
    if (stop) {
      disk.AtWrite(kWrite, [&request] { request.Request(); });
    } else {
      disk.FailWrite(kWrite, 112);
    }
    try {
      RewriteLog(disk, folder_ / "log.cbr", options);
      ADD_FAILURE() << "the run went on";
    } catch (const EInOutError& error) {
      EXPECT_EQ(error.ErrorCode(), stop ? kErrorOperationAborted : 112);
    }
    EXPECT_TRUE(ReadBytes("log.cbr") == log);
    EXPECT_FALSE(Exists("temp.txt"));
  }
}

}  // namespace
