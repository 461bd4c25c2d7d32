// Where a rewrite's work file lies: its name, beside the log.
#pragma once

#include "logconv/base/Text.h"

namespace logconv {

// The work file's name; it is made in the log's own folder.
inline constexpr char kWorkFileName[] = "temp.txt";

// The program whose --finish completes a stopped run, as an operator finds it on the PATH.
inline constexpr char kFinishingProgram[] = "quillbeck-cli";

// Where the work file of the log at sourcePath goes: beside it, in the same folder, named as
// the log's folder is named in sourcePath (a log named without a folder has it in the current
// one).
Text WorkFilePathFor(const Text& sourcePath);

}  // namespace logconv
