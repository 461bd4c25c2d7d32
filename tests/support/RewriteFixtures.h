// Logs, expected rewrites and a failure fixture shared by the tests of the whole-log rewrite.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <regex>
#include <string>

#include "logconv/base/InOutError.h"
#include "logconv/rewrite/LogRewrite.h"
#include "tests/support/Disk.h"
#include "tests/support/OtherProgram.h"
#include "tests/support/RecordingFileSystem.h"
#include "tests/support/TempFolder.h"

namespace testing_support {

inline constexpr auto kSerial = logconv::ControlGroupMode::cgSerialNumber;
inline constexpr auto kOther = logconv::ControlGroupMode::cgOther;
inline const std::string kSoapboxPattern =
    "SOAPBOX: Sent control group change by Quillbeck \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d";

// The rewritten bytes with the time of the soapbox line put back as T, so that whole files
// can be compared; a line not of the expected form stays as it is and fails the comparison.
inline std::string WithTimeAsT(const std::string& bytes) {
  static const std::regex soapbox(
      "(SOAPBOX: Sent control group change by Quillbeck |"
      "SOAPBOX: SENT CONTROL GROUP CHANGE BY QUILLBECK )"
      "\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\r\n");
  static const std::regex summary(
      "rewritten by Quillbeck before, at "
      "\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d");
  return std::regex_replace(std::regex_replace(bytes, soapbox, "$1T\r\n"), summary,
                            "rewritten by Quillbeck before, at T");
}

inline const std::string kSoapT = "SOAPBOX: Sent control group change by Quillbeck T\r\n";
inline const std::string kQso1 = "QSO: 14000 CW 2003-01-01 0000 N0CALL 599 001 N1CALL 599 002";
inline const std::string kQso2 = "QSO: 14001 CW 2003-01-01 0001 N0CALL 599 001 N2CALL 599 017";
inline const std::string kNew1 = "QSO: 14000 CW 2003-01-01 0000 N0CALL 599    1 N1CALL 599 002\r\n";
inline const std::string kNew2 = "QSO: 14001 CW 2003-01-01 0001 N0CALL 599    2 N2CALL 599 017\r\n";

inline const std::string kLog =
    "START-OF-LOG: 3.0\r\n" + kQso1 + "\r\n" + kQso2 + "\r\nEND-OF-LOG:\r\n";
inline const std::string kRewritten =
    "START-OF-LOG: 3.0\r\n" + kSoapT + kNew1 + kNew2 + "END-OF-LOG:\r\n";

// The five characters after each "N0CALL 599" of a log, each followed by "|": the serials of
// the logs the series tests make.
inline std::string SerialsAfterTheReport(const std::string& rewritten) {
  std::string found;
  for (std::size_t at = rewritten.find("N0CALL 599 "); at != std::string::npos;
       at = rewritten.find("N0CALL 599 ", at + 1)) {
    found += rewritten.substr(at + 10, 5) + "|";
  }
  return found;
}

// n contact lines as kQso1, each sending the next serial number ("001", "002", ...), as a log
// that sends serial numbers does.
inline std::string LogOfContacts(int n) {
  std::string log;
  for (int i = 1; i <= n; ++i) {
    std::string serial = std::to_string(i);
    if (serial.size() < 3) serial.insert(0, 3 - serial.size(), '0');
    log += "QSO: 14000 CW 2003-01-01 0000 N0CALL 599 " + serial + " N1CALL 599 002\r\n";
  }
  return log;
}

// A contact line of a VHF log whose sent exchange is the grid square alone: refused.
inline const std::string kVhfLine = "QSO:  50  CW  2001-07-17 1817 AA1ZZZ  FN31    W2AJM  fn21";

inline std::string OneFieldMessage(int line) {
  return "Line " + std::to_string(line) +
         " has no signal report before its seventh field, which is the received call: this "
         "log's sent exchange has one field, so nothing was changed";
}

// A contact the logger adds while a run goes on.
inline const std::string kAppended =
    "QSO: 14002 CW 2003-01-01 0002 N0CALL 599 001 N3CALL 599 018\r\n";

// The message of a run stopped because the log is no longer as the first pass read it.
inline const std::string kLogChanged =
    "The log was changed by another program while Quillbeck read it, so nothing was changed. "
    "Close the program that writes the log and try again";

// The message of a run refused for the "temp.txt" that is there.
inline const std::string kTempTxtExists =
    "The work file \"temp.txt\" already exists in the log's folder and is not empty, or is not a "
    "plain file, so nothing was changed. It may hold the whole log of an interrupted run: look "
    "at it, move it away, and try again";

// The message of a run that finds the work file of a run stopped while it wrote log back, for
// a log whose name a shell takes as it stands.
inline std::string StoppedWriteBackMessage(const std::string& log) {
  EXPECT_EQ(log.find_first_of(" '\"$`%&;|<>()*?!\\\n"), std::string::npos) << log;
  return "An earlier run was stopped while it wrote the log back: the log is incomplete, and "
         "\"temp.txt\" beside it holds the whole new log. Nothing was changed. To finish that "
         "run, give the command  quillbeck-cli --finish " +
         log + "  or move \"temp.txt\" over the log yourself";
}

// What a run says of a log another program added bytes to while it was written back: they are
// bytes at byte at (line line) and kept in LOG.from-another-program.
inline std::string AddedMeanwhileMessage(std::size_t bytes, std::size_t at, int line) {
  return "Another program added to the log while Quillbeck wrote it back: its " +
         std::to_string(bytes) + " bytes at byte " + std::to_string(at) + " (line " +
         std::to_string(line) +
         ") of the log stand among Quillbeck's, and they were kept in "
         "\"log.cbr.from-another-program\" too. Quillbeck's whole new log is in \"temp.txt\" "
         "beside it: close the program that writes the log, move that file over the log, and add "
         "those bytes where they belong (at its end, where that program was adding)";
}

struct Failure {
  std::int32_t code;
  std::string message;
};

// What operation failed with; a failure of the test when it did not fail.
inline Failure FailureOf(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const logconv::EInOutError& error) {
    return {error.ErrorCode(), error.Message()};
  }
  ADD_FAILURE() << "the rewrite did not fail";
  return {0, ""};
}

// The rewrite of source on files, which must fail.
inline Failure RunExpectingFailure(logconv::FileSystem& files, const std::string& source,
                                   logconv::ControlGroupMode mode = kSerial,
                                   const std::string& fixedText = "") {
  return FailureOf([&] { logconv::ChangeControlGroups(files, source, mode, fixedText); });
}

// Writes log as "log.cbr" in the current folder and expects the run to refuse it with 13 and
// message, leaving it byte for byte as it was.
inline void ExpectLogRefused(const std::string& log, logconv::ControlGroupMode mode,
                             const std::string& fixedText, const std::string& message) {
  WriteBytes("log.cbr", log);
  const Failure failure = RunExpectingFailure(Disk(), "log.cbr", mode, fixedText);
  EXPECT_EQ(failure.code, 13);
  EXPECT_EQ(failure.message, message);
  EXPECT_EQ(ReadBytes("log.cbr"), log);
}

// A folder holding the log kLog as "log.cbr", for the failures of a rewrite: where
// the run stops, the code and message, and what the log and the work file hold afterwards.
class RewriteFailure : public testing::Test {
 protected:
  void SetUp() override { WriteBytes("log.cbr", kLog); }
  // A later run can open both files again, so neither is still held.
  void ExpectBothClosedAndARunWorks() {
    MakeWritable("log.cbr");
    if (Exists("temp.txt")) {
      MakeWritable("temp.txt");
      RemoveFile("temp.txt");
    }
    WriteBytes("log.cbr", kLog);
    ExpectTheNextRunToWork();
  }
  // Once the cause of a failure is gone, the next run works with what the failed run left,
  // "temp.txt" included: a run that left the log whole must leave nothing in the way.
  void ExpectTheNextRunToWork() {
    MakeWritable("log.cbr");
    ASSERT_EQ(ReadBytes("log.cbr"), kLog);
    logconv::ChangeControlGroups(Disk(), "log.cbr", kSerial, "");
    EXPECT_EQ(WithTimeAsT(ReadBytes("log.cbr")), kRewritten);
    EXPECT_FALSE(Exists("temp.txt"));
  }
  // A log of ten contacts whose refilling fails as a full disk would, on the second block
  // written back: the log is cut short by then, and "temp.txt" holds the only whole copy.
  // A disk that fills up between the two passes cannot be had on demand, so the file layer
  // fails that write.
  Failure FailWhileRefillingTheLog() {
    WriteBytes("log.cbr", LogOfContacts(10));
    RecordingFileSystem recorder;
    recorder.Fail("Write log.cbr", 2, 112);
    return RunExpectingFailure(recorder, "log.cbr");
  }
  TempFolder folder_;
};

}  // namespace testing_support
