// What the command line is given by the system it runs on, and how its text reaches the user:
// one implementation per platform.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "logconv/base/Text.h"

namespace cli {

// The logs an argument names. On Windows, whose shell passes wildcards on unexpanded, * and ?
// in the last part of the name match names of files (not folders) in either case, in name
// order; a pattern that matches nothing names no log. Elsewhere the shell has expanded them
// already, and the argument is the one log's name.
std::vector<logconv::Text> ExpandWildcards(const logconv::Text& argument);

// Whether the argument asks for the help in the system's own way beside --help: "/?" on
// Windows, as every program there takes it; nothing elsewhere, where it names a file.
bool IsSystemHelpOption(const logconv::Text& argument);

// The standard input and output carry a log's very bytes: no line end is translated.
void UseBinaryStandardStreams();

// Hands the standard input's bytes to take as they come, up to its end. A pipe that has
// nothing yet is waited for, as a blocking read would, and an interrupted read is made again.
// Throws logconv::EInOutError when it cannot be read to its end: closed (6), a folder (5), or
// a read that failed (the system's code), so that a part is never taken for the whole.
void ReadStandardInput(const std::function<void(const char*, std::size_t)>& take);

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
