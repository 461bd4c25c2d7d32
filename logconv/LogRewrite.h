// Rewriting the sent control groups of a whole log in place, through a work file.
#pragma once

#include "logconv/QsoLine.h"
#include "logconv/Text.h"

namespace logconv {

// The work file, relative to the current directory when it is opened and erased.
inline constexpr char kWorkFileName[] = "temp.txt";

// The 48 characters that begin the line recording the change; the time of the run follows.
inline constexpr char kSoapboxPrefix[] = "SOAPBOX: Sent control group change by Quillbeck ";

// The local date and time now, as 'YYYY-MM-DD HH:MM:SS'.
Text LocalTimeText();

// Copies the log, converted, to the work file, then copies the work file back over the log
// and erases it. Every copied line is upper-cased; each contact line gets its new sent
// control group, and the first one is preceded by the soapbox line. Throws the EInOutError
// of the first file operation that fails; nothing is undone, and both files are closed.
void ChangeControlGroups(const Text& sourcePath, ControlGroupMode mode, const Text& fixedText);

}  // namespace logconv
