// The program's arguments as the system hands them over, and text the user typed as a log holds
// it. Inside the program they are Text: UTF-8 on Windows, whose system speaks UTF-16, so that
// every name a user can have is reachable; elsewhere the system's own bytes, as they are.
#pragma once

#include <vector>

#include "logconv/base/Text.h"

namespace logconv {

// The arguments after the program's name. On Windows they are read from the system's UTF-16
// command line, and argv (in the ANSI code page, which cannot hold every name) is not used.
std::vector<Text> ProgramArguments(int argc, char** argv);

// The program's name as it was started (argv[0], from the UTF-16 command line on Windows):
// a path where it was started by one, or a bare name the PATH found.
Text ProgramPath(int argc, char** argv);

// Text the user typed or gave, as a log holds it: in the ANSI code page on Windows, as the
// system's 8-bit programs write it; unchanged elsewhere. On Windows a letter that the code page
// cannot hold is refused with 87 (kErrorInvalidParameter), naming it.
Text InLogEncoding(const Text& text);

}  // namespace logconv
