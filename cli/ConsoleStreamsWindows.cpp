// Where quillbeck-cli's lines go on Windows: a console is written in UTF-16 through
// WriteConsoleW, which shows every letter whatever its code page; the C runtime's stream would
// hand it bytes to be read in that code page, and a name outside it would come out garbled.
#include "cli/ConsoleStreams.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <iostream>
#include <string>

namespace cli {

namespace {

// How many of the bytes form whole UTF-8 letters: a letter cut by the end of what was written
// so far waits for its last bytes.
std::size_t WholeLetters(const std::string& bytes) {
  std::size_t end = bytes.size();
  for (std::size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
    const auto byte = static_cast<unsigned char>(bytes[bytes.size() - back]);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    if (length > back) end = bytes.size() - back;
    break;
  }
  return end;
}

// Gathers the bytes written and hands whole letters to the console at each flush.
class ConsoleBuffer final : public std::streambuf {
 public:
  explicit ConsoleBuffer(HANDLE console) : console_(console) {}
  ~ConsoleBuffer() override { (void)sync(); }

 protected:
  int_type overflow(int_type c) override {
    if (!traits_type::eq_int_type(c, traits_type::eof())) pending_ += traits_type::to_char_type(c);
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char* text, std::streamsize count) override {
    pending_.append(text, static_cast<std::size_t>(count));
    return count;
  }
  int sync() override {
    const std::size_t whole = WholeLetters(pending_);
    if (whole == 0) return 0;
    const int wide =
        ::MultiByteToWideChar(CP_UTF8, 0, pending_.data(), static_cast<int>(whole), nullptr, 0);
    std::wstring letters(static_cast<std::size_t>(wide), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, pending_.data(), static_cast<int>(whole), letters.data(),
                          wide);
    pending_.erase(0, whole);
    const wchar_t* next = letters.data();
    DWORD left = static_cast<DWORD>(letters.size());
    while (left > 0) {
      DWORD written = 0;
      if (!::WriteConsoleW(console_, next, left, &written, nullptr) || written == 0) return -1;
      next += written;
      left -= written;
    }
    return 0;
  }

 private:
  HANDLE console_;
  std::string pending_;
};

// A console buffer for the standard handle when it is a console; none for a pipe or a file.
std::unique_ptr<std::streambuf> ConsoleOf(DWORD standard) {
  const HANDLE handle = ::GetStdHandle(standard);
  DWORD mode = 0;
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE || !::GetConsoleMode(handle, &mode)) {
    return nullptr;
  }
  return std::make_unique<ConsoleBuffer>(handle);
}

}  // namespace

ConsoleStreams::ConsoleStreams()
    : outConsole_(ConsoleOf(STD_OUTPUT_HANDLE)), errConsole_(ConsoleOf(STD_ERROR_HANDLE)) {
  if (outConsole_) ownOut_ = std::make_unique<std::ostream>(outConsole_.get());
  if (errConsole_) ownErr_ = std::make_unique<std::ostream>(errConsole_.get());
  out_ = ownOut_ ? ownOut_.get() : &std::cout;
  err_ = ownErr_ ? ownErr_.get() : &std::cerr;
}

ConsoleStreams::~ConsoleStreams() {
  if (ownOut_) ownOut_->flush();
  if (ownErr_) ownErr_->flush();
}

}  // namespace cli
