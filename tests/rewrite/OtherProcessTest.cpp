// Another program at work in the log's folder while a run goes on, at the moments where its
// work reaches the run's files: the logger saving the log again, appending contacts, and a
// failure in the run's own cleanup. Each is driven through the file layer, between two of the
// run's calls. The log is never cut short unless it is still the very file the first pass read,
// unchanged, and the operator is told what happened.
#include <gtest/gtest.h>

#include <filesystem>

#include "logconv/files/FileSystem.h"
#include "tests/support/LogAlone.h"
#include "tests/support/RecordingFileSystem.h"
#include "tests/support/RewriteFixtures.h"

using namespace logconv;
using namespace testing_support;

namespace {

class OtherProcess : public RewriteFailure {
 protected:
  // Runs the rewrite with step done just before the call named, and expects it stopped with
  // code and message, and no work file left.
  Failure RunWith(const std::string& call, int n, std::function<void()> step) {
    RecordingFileSystem recorder;
    recorder.Before(call, n, std::move(step));
    const Failure failure = RunExpectingFailure(recorder, "log.cbr");
    EXPECT_EQ(std::count(recorder.calls.begin(), recorder.calls.end(), "Truncate log.cbr"), 0)
        << "the log was cut short";
    return failure;
  }
};

// Most loggers save by writing a new file and renaming it over the old name: the new log
// stays as the logger saved it, and the rewrite of the old one never reaches it.
TEST_F(OtherProcess, shouldLeaveALogSavedAgainBetweenThePasses) {
  const std::string saved = kLog + kAppended;
  const Failure failure = RunWith("OpenRewrite log.cbr", 1, [&] {
    WriteBytes("log.new", saved);
    std::filesystem::rename("log.new", "log.cbr");
  });
  EXPECT_EQ(failure.code, 32);
  EXPECT_EQ(failure.message, kLogChanged);
  EXPECT_TRUE(LogAloneHolding("log.cbr", saved));
}

// A contact added to the log itself between the passes would be lost by the second pass.
TEST_F(OtherProcess, shouldLeaveALogAddedToBetweenThePasses) {
  const Failure failure =
      RunWith("OpenRewrite log.cbr", 1, [] { AppendBytes("log.cbr", kAppended); });
  EXPECT_EQ(failure.code, 32);
  EXPECT_EQ(failure.message, kLogChanged);
  EXPECT_TRUE(LogAloneHolding("log.cbr", kLog + kAppended));
  WriteBytes("log.cbr", kLog);
  ExpectTheNextRunToWork();
}

// A refused log is still told as refused when its cleanup fails, whichever step fails.
TEST_F(OtherProcess, shouldReportTheRefusalWhenItsCleanupFails) {
  const std::string refused = kVhfLine + "\r\n";
  const std::string message = OneFieldMessage(2);
  for (const char* call : {"Erase temp.txt", "Close log.cbr", "Close temp.txt"}) {
    SCOPED_TRACE(call);
    WriteBytes("log.cbr", kQso1 + "\r\n" + refused);
    {
      RecordingFileSystem recorder;
      recorder.Fail(call, 1, 5);
      const Failure failure = RunExpectingFailure(recorder, "log.cbr");
      EXPECT_EQ(failure.code, 13);
      EXPECT_EQ(failure.message, message);
    }
    EXPECT_EQ(ReadBytes("log.cbr"), kQso1 + "\r\n" + refused);
    if (Exists("temp.txt")) RemoveFile("temp.txt");
  }
}

}  // namespace
