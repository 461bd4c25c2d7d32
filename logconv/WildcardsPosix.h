// Wildcards in a log's name on POSIX, matched as Windows matches them when it looks a name up:
// the system's shell has expanded them already, so only a pattern given on purpose gets here.
#pragma once

#include "logconv/Text.h"

namespace logconv {

bool HasWildcard(const Text& path);
// Whether the first entry of the folder that matches the pattern is a file, not a folder: the
// first match decides, as the system's own find-first search does; wildcards count in the last
// component only.
bool FirstMatchIsFile(const Text& pattern);

}  // namespace logconv
