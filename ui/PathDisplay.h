// Shortening a log's full path for the one-line source box. Display only: nothing is opened.
#pragma once

#include "logconv/Text.h"

namespace ui {

// The separator of the host's paths: '\' on Windows, '/' elsewhere.
#ifdef _WIN32
inline constexpr char kHostPathSeparator = '\\';
#else
inline constexpr char kHostPathSeparator = '/';
#endif

// Removes text up to and including its count-th separator (its last one when count is 0 or
// it has fewer); count comes back as the number of separators removed.
void StripLeadingDirs(logconv::Text& text, int& count, char separator = kHostPathSeparator);

// While path is longer than limit and has more than two separators, folders in its middle
// give way to one "..." component. The first and the last component always stay whole.
logconv::Text ShortenPathForDisplay(const logconv::Text& path, int limit,
                                    char separator = kHostPathSeparator);

}  // namespace ui
