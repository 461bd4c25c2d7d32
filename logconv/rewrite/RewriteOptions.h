// How a log is rewritten, and what its first pass found: the terms that the rewrite, its first
// pass and its work file share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "logconv/base/Text.h"
#include "logconv/cabrillo/LogSummary.h"
#include "logconv/cabrillo/QsoLine.h"
#include "logconv/cabrillo/SerialSeries.h"
#include "logconv/files/LineFile.h"
#include "logconv/rewrite/WorkFileName.h"
#include "logconv/system/Clock.h"
#include "logconv/system/StopRequest.h"

namespace logconv {

// The 48 characters that begin the line recording the change; the time of the run follows.
inline constexpr char kSoapboxPrefix[] = "SOAPBOX: Sent control group change by Quillbeck ";

// How a log is rewritten. The window asks for the mode and the text only.
struct RewriteOptions {
  ControlGroupMode mode = ControlGroupMode::cgSerialNumber;
  Text fixedText;
  // Both files are read and written in blocks of this many bytes.
  std::size_t blockSize = LineFile::kBufferSize;
  // The serial number of the first contact line, 1 to kLargestFirstSerial.
  std::int64_t firstSerial = 1;
  // One series over the log, or one per band or per transmitter ID, each from firstSerial.
  SerialSeries series = SerialSeries::kWholeLog;
  // The first line of the file (counted from 1) whose contact lines get a new group; the lines
  // before it keep theirs. A log with no contact line from there on is refused (13).
  std::int64_t fromLine = 1;
  // Whether each series goes on from the number of its last line before fromLine, instead of
  // beginning at firstSerial (for a logger whose numbering began again after a crash).
  bool seriesGoesOn = false;
  // Where the log's old bytes are kept, whole and on the disk, before the log is cut short;
  // empty for nowhere. A file of that name that holds exactly the log's bytes is kept as it
  // is; any other entry there, or a name that is the work file's or the log's own, refuses the
  // run with 80 before anything is touched.
  Text backupPath;
  // How long a run waits while another program holds the work file, before it gives up
  // with 32.
  int workFileWaitMilliseconds = 0;
  // Whether "X-QSO:" lines get their group too, in their place in the series, as contact lines
  // do; otherwise they stay as they are (but for the upper case).
  bool numberXQsoLines = false;
  // Whether serial numbers refuse (13) a log whose CONTEST: line names a contest that sends
  // none (ContestExchange.h). The window numbers any log it is given, as it always has.
  bool refuseContestsWithoutSerials = false;
  // Whether serial numbers refuse (13) a log whose contact lines send no series at all: no
  // number in any seventh field, or one and the same on every line (SeriesEvidence.h).
  bool refuseLogsWithoutSeries = false;
  // The command that the words of a refusal give for finishing a stopped run: quillbeck-cli as
  // the PATH finds it, or the path it was started by.
  Text program = kFinishingProgram;
  // The time written into the "SOAPBOX:" line, and the waits' measure.
  Clock* clock = &SystemClock();
  // Looked at on every line of the first pass and once more before the log is cut short: a
  // stop requested until then ends the run with kErrorOperationAborted, the log whole and the
  // work file erased; one requested later waits until the run is done.
  const StopRequest* stop = nullptr;
};

// The words of a run refused because the log is not as the first pass read it.
inline constexpr char kLogChangedMessage[] =
    "The log was changed by another program while Quillbeck read it, so nothing was changed. "
    "Close the program that writes the log and try again";

// The words of a run stopped on request.
inline constexpr char kStoppedMessage[] =
    "Stopped before the log was written back: the log was not changed";

}  // namespace logconv
