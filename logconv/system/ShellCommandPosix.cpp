// Commands for a POSIX shell: single quotes, inside which nothing is special but the quote
// itself (a newline too stays part of the word). Only POSIX rules live here.
#include "logconv/system/ShellCommand.h"

#include <algorithm>
#include <cctype>

namespace logconv {

namespace {

bool NeedsNoQuotes(const Text& word) {
  return !word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return std::isalnum(byte) || Text("-_./=:,+@").find(c) != Text::npos;
  });
}

}  // namespace

Text QuotedForShell(const Text& word) {
  if (NeedsNoQuotes(word)) return word;
  Text quoted = "'";
  for (const char c : word) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

}  // namespace logconv
