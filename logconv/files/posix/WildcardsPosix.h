// Wildcards in a log's name on POSIX, matched as Windows matches them when it looks a name up:
// the system's shell has expanded them already, so only a pattern given on purpose gets here.
#pragma once

#include <cstdint>

#include "logconv/base/Text.h"
#include "logconv/files/FileSystem.h"

namespace logconv {

bool HasWildcard(const Text& path);
// What the first entry of the folder that matches the pattern is: the first match decides, as
// the system's own find-first search does; wildcards count in the last component only. 0, or
// the code of why the folder cannot be looked in.
std::int32_t FirstMatchOf(const Text& pattern, EntryKind& kind);

}  // namespace logconv
