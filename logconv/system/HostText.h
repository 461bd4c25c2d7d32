// Paths and the program's arguments as the system hands them over and takes them back. Inside
// the program they are Text: UTF-8 on Windows, whose system speaks UTF-16, so that every name
// a user can have is reachable; elsewhere the system's own bytes, as they are.
#pragma once

#include <filesystem>
#include <vector>

#include "logconv/base/Text.h"

namespace logconv {

std::filesystem::path PathOf(const Text& name);
Text TextOf(const std::filesystem::path& path);

// The arguments after the program's name. On Windows they are read from the system's UTF-16
// command line, and argv (in the ANSI code page, which cannot hold every name) is not used.
std::vector<Text> ProgramArguments(int argc, char** argv);

// Text the user typed or gave, as a log holds it: in the ANSI code page on Windows, as the
// system's 8-bit programs write it; unchanged elsewhere. On Windows a letter that the code page
// cannot hold is refused with 87 (kErrorInvalidParameter), naming it.
Text InLogEncoding(const Text& text);

// The full name of a file in the system's own form ('\' on Windows), or the name as it was
// given when it cannot be made full (the current folder is gone, say).
Text FullPathOf(const Text& name);

}  // namespace logconv
