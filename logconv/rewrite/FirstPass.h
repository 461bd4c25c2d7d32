// The first pass over a log: every line read, each contact line given its new group, and the
// log refused before it is touched when a line would be damaged.
#pragma once

#include <cstdint>
#include <string_view>

#include "logconv/base/Text.h"
#include "logconv/cabrillo/PassSink.h"
#include "logconv/files/LineFile.h"
#include "logconv/rewrite/RewriteOptions.h"

namespace logconv {

// Reads the whole log, open for reading, into sink, and closes it; answers what was found.
// A log that the rewrite would damage, or that holds no contact line (from options.fromLine
// on), is refused with 13 (kErrorInvalidData); a stop requested meanwhile ends the pass at the next
// line (kErrorOperationAborted).
LogSummary FirstPass(LineFile& log, PassSink& sink, const RewriteOptions& options);

// Ends the run with kErrorOperationAborted when a stop has been requested.
void ThrowIfStopped(const RewriteOptions& options);

}  // namespace logconv
