// A command the program's words ask the operator to paste: quoted for the shell it will be
// pasted into, so that it runs exactly that command on exactly those names, whatever
// characters they hold. One implementation per platform.
#pragma once

#include <vector>

#include "logconv/base/Text.h"

namespace logconv {

// The words as one command line: on POSIX for sh and its kin, a word with anything but
// letters, digits and -_./=:,+@ in single quotes, an embedded quote written '\''; on Windows
// for cmd, a word with blanks or cmd's own characters in double quotes, each % kept from
// being read as a variable.
Text CommandForShell(const std::vector<Text>& words);

// One word as that shell reads it back. One implementation per platform.
Text QuotedForShell(const Text& word);

}  // namespace logconv
