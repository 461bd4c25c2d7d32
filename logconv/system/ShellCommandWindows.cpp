// Commands for cmd, as typed at its prompt. A Windows name holds no double quote, so a word
// goes in double quotes whole; but cmd reads %NAME% as a variable even there, so each % stands
// outside the quotes with a caret after it: "%^x" names no variable, and the caret, outside
// quotes, only keeps the next character as it is. Only cmd's rules live here.
#include "logconv/system/ShellCommand.h"

#include <algorithm>

namespace logconv {

namespace {

bool NeedsNoQuotes(const Text& word) {
  return !word.empty() && word.find_first_of(" \t&|<>^()%!,;=\"") == Text::npos;
}

}  // namespace

Text QuotedForShell(const Text& word) {
  if (NeedsNoQuotes(word)) return word;
  Text quoted = "\"";
  for (std::size_t at = 0; at < word.size(); ++at) {
    if (word[at] != '%') {
      quoted += word[at];
      continue;
    }
    quoted += "\"%";
    // The character after the %, kept as it is by the caret, then the quotes again.
    if (at + 1 < word.size() && word[at + 1] != '%') {
      quoted += '^';
      quoted += word[++at];
    }
    quoted += '"';
  }
  return quoted + "\"";
}

}  // namespace logconv
