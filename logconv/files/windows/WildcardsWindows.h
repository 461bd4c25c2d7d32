// The files a name with wildcards names on Windows, whose shell passes them on unexpanded.
// Windows only.
#pragma once

#include <vector>

#include "logconv/base/Text.h"

namespace logconv {

// * and ? in the last part of the name match names of files (not folders) in either case, as
// the system's own search and dir match them, in name order; a pattern that matches nothing
// names no file. A name without wildcards is the one file's name.
std::vector<Text> FilesMatching(const Text& argument);

}  // namespace logconv
