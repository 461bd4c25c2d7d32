// Shortening a log's full path for the one-line source box. Display only: nothing is opened.
// Uses no toolkit: one library serves the program, the tests and the fuzzer.
#pragma once

#include "logconv/base/Text.h"

namespace display {

// The separator of the paths of the system the program was built for: '\' on Windows, '/'
// elsewhere. Each build target links the one that is its own.
char HostPathSeparator();

// Removes text up to and including its count-th separator (its last one when count is 0 or
// it has fewer); count comes back as the number of separators removed.
void StripLeadingDirs(logconv::Text& text, int& count, char separator = HostPathSeparator());

// While path is longer than limit letters (UTF-8's, as the box shows them) and has more than
// two separators, folders in its middle give way to one "..." component. The first and the
// last component always stay whole, and every cut falls at a separator, never in a letter.
logconv::Text ShortenPathForDisplay(const logconv::Text& path, int limit,
                                    char separator = HostPathSeparator());

}  // namespace display
