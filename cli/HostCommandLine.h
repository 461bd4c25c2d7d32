// What the command line is given by the system it runs on, and how its text reaches the user:
// one implementation per platform.
#pragma once

#include <vector>

#include "logconv/Text.h"

namespace cli {

// The logs an argument names. On Windows, whose shell passes wildcards on unexpanded, * and ?
// in the last part of the name match names of files (not folders) in either case, in name
// order; a pattern that matches nothing names no log. Elsewhere the shell has expanded them
// already, and the argument is the one log's name.
std::vector<logconv::Text> ExpandWildcards(const logconv::Text& argument);

// While it lives, the console shows the program's UTF-8 text as it is (on Windows, whose
// console would read it in another code page); the console's own setting comes back after.
class Utf8Console {
 public:
  Utf8Console();
  ~Utf8Console();
  Utf8Console(const Utf8Console&) = delete;
  Utf8Console& operator=(const Utf8Console&) = delete;

 private:
#ifdef _WIN32
  // The console's output code page before.
  unsigned previous_ = 0;
#endif
};

}  // namespace cli
