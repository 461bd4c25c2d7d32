// Rewriting the sent control groups of a whole log in place, through a work file.
#pragma once

#include <cstddef>

#include "logconv/LineFile.h"
#include "logconv/QsoLine.h"
#include "logconv/Text.h"

namespace logconv {

// The work file's name; it is made in the log's own folder.
inline constexpr char kWorkFileName[] = "temp.txt";

// Where the work file of the log at sourcePath goes: beside it, in the same folder, named as
// the log's folder is named in sourcePath (a log named without a folder has it in the current
// one).
Text WorkFilePathFor(const Text& sourcePath);

// Why a fixed text is refused (87) before anything is touched.
inline constexpr char kFixedTextBreaksLinesMessage[] =
    "The fixed text must not contain a line end or Ctrl-Z";

// The 48 characters that begin the line recording the change; the time of the run follows.
inline constexpr char kSoapboxPrefix[] = "SOAPBOX: Sent control group change by Quillbeck ";

// The local date and time now, as 'YYYY-MM-DD HH:MM:SS'.
Text LocalTimeText();

// Copies the log, converted, to the work file, then copies the work file back over the log
// and erases it. Every copied line is upper-cased; each contact line gets its new sent
// control group, and the first one is preceded by the soapbox line. Both files are read and
// written in blocks of blockSize bytes.
// Throws the EInOutError of the first file operation that fails, and both files are closed.
// A log that the rewrite would damage is refused with 13 before it is touched. The work file
// is held from its creation to its erasure, and the log is cut short only while it is the
// very file the first pass read, unchanged (else 32). Until the log is cut short, a failure
// leaves it whole and erases the work file this run wrote; after that, the work file is
// kept, as it holds the only whole copy, and the message says so.
void ChangeControlGroups(const Text& sourcePath, ControlGroupMode mode, const Text& fixedText,
                         std::size_t blockSize = LineFile::kBufferSize);

}  // namespace logconv
