// A command as one line: its words, each quoted by the platform's rule, between blanks.
#include "logconv/system/ShellCommand.h"

namespace logconv {

Text CommandForShell(const std::vector<Text>& words) {
  Text command;
  for (const Text& word : words) {
    if (!command.empty()) command += ' ';
    command += QuotedForShell(word);
  }
  return command;
}

}  // namespace logconv
