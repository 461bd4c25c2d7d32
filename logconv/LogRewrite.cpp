// Rewriting the sent control groups of a whole log in place, through a work file.
#include "logconv/LogRewrite.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <utility>

#include "logconv/ByteScan.h"
#include "logconv/FileSystem.h"
#include "logconv/InOutError.h"
#include "logconv/LineFile.h"

namespace logconv {

Text LocalTimeText() {
  const std::time_t now = std::time(nullptr);
  // The program has one thread, so the shared result of localtime is safe here.
  const std::tm* local = std::localtime(&now);
  char text[32] = {};
  if (!local || std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", local) == 0) {
    return "0000-00-00 00:00:00";
  }
  return text;
}

namespace {

// A line end or a Ctrl-Z in the fixed text would be read back from the work file as the end
// of a line or of the whole log.
bool BreaksLines(const Text& text) {
  return std::any_of(text.begin(), text.end(), IsLineStop);
}

Text OneFieldExchangeMessage(std::int64_t lineNumber) {
  return "Line " + std::to_string(lineNumber) +
         " has no signal report before its seventh field, which is the received call: this "
         "log's sent exchange has one field, so nothing was changed";
}

// The field as the operator will recognise it in the message: control bytes would garble the
// box, and a field of a damaged line may run on for kilobytes.
Text FieldForMessage(std::string_view field) {
  constexpr std::size_t kLongest = 24;
  Text shown;
  for (const char c : field.substr(0, kLongest)) {
    shown += static_cast<unsigned char>(c) < 32 || c == 127 ? '?' : c;
  }
  if (field.size() > kLongest) shown += "...";
  return shown;
}

Text ExchangeBeforeGroupMessage(std::int64_t lineNumber, std::string_view group) {
  return "Line " + std::to_string(lineNumber) +
         " has no signal report before its seventh field: a serial number would replace \"" +
         FieldForMessage(group) + "\", a part of this log's sent exchange, so nothing was changed";
}

// Refuses the whole log before it is touched, and leaves no work file that holds less than
// the log does: one this run made goes, one it found empty is empty again.
// refused tells the caller that the work file has been seen to.
[[noreturn]] void RefuseLog(LineFile& log, LineFile& work, Text message, bool& refused) {
  log.Close();
  work.Abandon();
  if (work.CreatedByOpen()) work.EraseFile();
  refused = true;
  throw EInOutError(kErrorInvalidData, std::move(message));
}

// What the first pass leaves when a contact line would be damaged; empty when none is.
Text ReasonToRefuse(const Text& line, const ContactFields& fields, ControlGroupMode mode,
                    std::int64_t lineNumber) {
  // Its seventh field is a received call.
  if (HasOneFieldSentExchange(line, fields)) return OneFieldExchangeMessage(lineNumber);
  // Its sixth field is a part of the exchange; a fixed text may be meant to replace the
  // seventh all the same (a state or a section put right), a running number never is.
  if (mode == ControlGroupMode::cgSerialNumber && HasExchangeBeforeGroup(line, fields)) {
    return ExchangeBeforeGroupMessage(lineNumber, SentControlGroupOf(line, fields));
  }
  return {};
}

// Reads the whole log into the work file, converted; both are closed at the end.
void CopyLogToWorkFile(LineFile& log, LineFile& work, ControlGroupMode mode, const Text& fixedText,
                       bool& refused) {
  SerialNumberText serial;
  std::int64_t lineNumber = 0;
  bool soapboxPending = true;
  Text line;
  do {
    log.ReadLine(line);
    ++lineNumber;
    if (IsQsoLine(line)) {
      const ContactFields fields = FindContactFields(line);
      if (Text reason = ReasonToRefuse(line, fields, mode, lineNumber); !reason.empty()) {
        RefuseLog(log, work, std::move(reason), refused);
      }
      if (soapboxPending) {
        work.WriteLine(kSoapboxPrefix + LocalTimeText());
        soapboxPending = false;
      }
      const Text& group = mode == ControlGroupMode::cgSerialNumber ? serial.Next() : fixedText;
      ReplaceSentControlGroup(line, fields, group);
    }
    // Upper-cased after the replacement, so that a new group given in lower case is too.
    work.WriteLineUpperCased(line);
  } while (!log.AtEnd());
  log.Close();
  work.Close();
}

}  // namespace

void ChangeControlGroups(const Text& sourcePath, ControlGroupMode mode, const Text& fixedText,
                         std::size_t blockSize) {
  if (mode == ControlGroupMode::cgOther && BreaksLines(fixedText)) {
    throw EInOutError(kErrorInvalidParameter);
  }
  LineFile log(blockSize);
  LineFile work(blockSize);

  log.Bind(sourcePath);
  // A missing log is reported by the first read, as a file that is not open for reading.
  if (FileIsPresent(sourcePath)) log.OpenRead();
  work.Bind(kWorkFileName);
  // Never over a "temp.txt" that holds data: it may be the only whole copy of a log.
  work.OpenWriteFresh();

  bool refused = false;
  try {
    CopyLogToWorkFile(log, work, mode, fixedText, refused);
    // From the OpenWrite of the log on, the complete new content is in the work file only.
    work.OpenRead();
    log.OpenWrite();
  } catch (...) {
    // The log is still whole, so the work file is nobody's copy of anything: left behind, it
    // would only stop the next run. Should it not go, the first failure is still the one told.
    // A refusal has put the work file back as it found it already.
    if (!refused) {
      try {
        work.EraseFile();
      } catch (const EInOutError&) {
      }
    }
    throw;
  }
  // The work file already holds every line in its final form, ending in CR LF, so its bytes
  // go back as they stand.
  work.CopyLinesTo(log);
  log.Close();
  work.Close();

  work.EraseFile();
}

}  // namespace logconv
