// Where quillbeck-cli's lines go: its standard output and error, as the system it runs on shows
// text. One implementation per platform.
#pragma once

#include <memory>
#include <ostream>
#include <streambuf>

namespace cli {

// While it lives, Out and Err write the program's UTF-8 lines to the standard output and
// error. On Windows a stream that is a console gets them as UTF-16 through the console's own
// call, so that every letter of a name shows whatever the console's code page; a pipe or a
// file gets the UTF-8 bytes as they are. Elsewhere both are the C++ streams.
class ConsoleStreams {
 public:
  ConsoleStreams();
  ~ConsoleStreams();
  ConsoleStreams(const ConsoleStreams&) = delete;
  ConsoleStreams& operator=(const ConsoleStreams&) = delete;

  std::ostream& Out() { return *out_; }
  std::ostream& Err() { return *err_; }

 private:
  std::unique_ptr<std::streambuf> outConsole_;
  std::unique_ptr<std::streambuf> errConsole_;
  std::unique_ptr<std::ostream> ownOut_;
  std::unique_ptr<std::ostream> ownErr_;
  std::ostream* out_ = nullptr;
  std::ostream* err_ = nullptr;
};

}  // namespace cli
