// Rewriting the sent control groups of a whole log in place, through a work file.
#include "logconv/LogRewrite.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <string>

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

}  // namespace

void ChangeControlGroups(const Text& sourcePath, ControlGroupMode mode, const Text& fixedText) {
  if (mode == ControlGroupMode::cgOther && BreaksLines(fixedText)) {
    throw EInOutError(kErrorInvalidParameter);
  }
  LineFile log;
  LineFile work;

  log.Bind(sourcePath);
  // A missing log is reported by the first read, as a file that is not open for reading.
  if (FileIsPresent(sourcePath)) log.OpenRead();
  work.Bind(kWorkFileName);
  // Never over a "temp.txt" that holds data: it may be the only whole copy of a log.
  work.OpenWriteFresh();

  SerialNumberText serial;
  std::int64_t lineNumber = 0;
  bool soapboxPending = true;
  Text line;
  do {
    log.ReadLine(line);
    ++lineNumber;
    if (IsQsoLine(line)) {
      const ContactFields fields = FindContactFields(line);
      if (HasOneFieldSentExchange(line, fields)) {
        // Its seventh field is a received call: refuse the whole log before it is touched,
        // and leave no work file that holds less than the log does.
        log.Close();
        work.Abandon();
        if (work.CreatedByOpen()) work.EraseFile();
        throw EInOutError(kErrorInvalidData, OneFieldExchangeMessage(lineNumber));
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

  // From the OpenWrite of the log on, the complete new content is in the work file only.
  work.OpenRead();
  log.OpenWrite();
  // The work file already holds every line in its final form, ending in CR LF, so its bytes
  // go back as they stand.
  work.CopyLinesTo(log);
  log.Close();
  work.Close();

  work.EraseFile();
}

}  // namespace logconv
