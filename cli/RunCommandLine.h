// What quillbeck-cli does with its command line.
#pragma once

#include <ostream>
#include <vector>

#include "logconv/Text.h"

namespace cli {

// Rewrites each log as the window would after choosing it: the work file in that log's own
// folder, whatever the current directory, which is as it was again afterwards. One line per
// rewritten log goes to out; each failure, with the window's words and its code, to err.
// Answers the exit code: 0 when every log was rewritten, 1 when any failed (the others are
// still done), 2 for a command line that asks for nothing sensible.
int RunCommandLine(const std::vector<logconv::Text>& arguments, std::ostream& out,
                   std::ostream& err);

}  // namespace cli
