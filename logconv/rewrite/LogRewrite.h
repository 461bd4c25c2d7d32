// Rewriting the sent control groups of a whole log in place, through a work file.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

#include "logconv/base/InOutError.h"
#include "logconv/base/Text.h"
#include "logconv/cabrillo/QsoLine.h"
#include "logconv/files/FileSystem.h"
#include "logconv/files/LineFile.h"
#include "logconv/rewrite/RewriteOptions.h"
#include "logconv/rewrite/WorkFile.h"

namespace logconv {

// Why a fixed text is refused (87) before anything is touched.
inline constexpr char kFixedTextBreaksLinesMessage[] =
    "The fixed text must not contain a line end or Ctrl-Z";

// The refusal of a fixed text, told apart by its kind: the window words it for its own box.
class FixedTextRefused : public EInOutError {
 public:
  FixedTextRefused() : EInOutError(kErrorInvalidParameter, kFixedTextBreaksLinesMessage) {}
};

// Why a first serial number is refused (87) before anything is touched.
inline constexpr char kFirstSerialOutOfRangeMessage[] =
    "The first serial number must be a whole number from 1 to 999999999";

// Every file is reached through files, the log's and the work file's and the backup's alike.
// Copies the log, converted, to the work file, then copies the work file back over the log
// and erases it. Every copied line is upper-cased; each contact line gets its new sent
// control group, and the first one is preceded by the soapbox line.
// Throws the EInOutError of the first file operation that fails, and both files are closed.
// A log that the rewrite would damage is refused with 13 before it is touched. The work file
// is held from its creation to its erasure, and the log is cut short only while it is the
// very file the first pass read, unchanged (else 32). Until the log is cut short, a failure
// leaves it whole and erases the work file this run wrote; after that, the work file is
// kept, as it holds the only whole copy, and the message says so. A work file that holds data
// is refused with 80, in words that say what an earlier run left.
LogSummary RewriteLog(FileSystem& files, const Text& sourcePath, const RewriteOptions& options);

// Reads the log as RewriteLog's first pass does and says what it would do, or throws what it
// would refuse the log with; no file is written or made.
LogSummary CheckLog(FileSystem& files, const Text& sourcePath, const RewriteOptions& options);

// The rewrite of the log handed to write, piece by piece, in place of a write-back over the log:
// for a log that comes from a stream and goes to one (quillbeck-cli's "-"). The log is read
// twice, first without a word, as CheckLog reads it, so that nothing is handed on unless the
// whole rewrite works; no work file is made, and only the log is held. A stop is looked at in
// that first reading only: once the rewrite is being handed on, it is finished.
LogSummary RewriteToStream(FileSystem& files, const Text& sourcePath, const RewriteOptions& options,
                           const std::function<void(std::string_view)>& write);

// RewriteLog with the mode and the text, as the window asks for it.
void ChangeControlGroups(FileSystem& files, const Text& sourcePath, ControlGroupMode mode,
                         const Text& fixedText);

}  // namespace logconv
