// A command for cmd: every word quoted as cmd's prompt needs it. Wine's cmd does not stand in for
// that prompt here, so the commands are held to the text that cmd's rules give.
#include <gtest/gtest.h>

#include <string>

#include "logconv/system/ShellCommand.h"

namespace {

TEST(ShellCommandWindows, shouldQuoteEveryWordThatCmdWouldReadOtherwise) {
  struct Row {
    const char* name;
    const char* log;
    const char* command;
  };
  const Row rows[] = {
      {"plain", "C:\\logs\\log.cbr", "quillbeck-cli --finish C:\\logs\\log.cbr"},
      {"blanks", "C:\\Contest Logs\\log.cbr",
       "quillbeck-cli --finish \"C:\\Contest Logs\\log.cbr\""},
      {"ampersand", "C:\\logs\\a&b.cbr", "quillbeck-cli --finish \"C:\\logs\\a&b.cbr\""},
      // A % stands outside the quotes, with a caret before the next character: "%^P" names no
      // variable, and outside quotes the caret only keeps the P as it is.
      {"variable", "C:\\logs\\a%PATH%b.cbr",
       "quillbeck-cli --finish \"C:\\logs\\a\"%^P\"ATH\"%^b\".cbr\""},
      {"percentAtTheEnd", "C:\\logs\\50%", "quillbeck-cli --finish \"C:\\logs\\50\"%\"\""},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(logconv::CommandForShell({"quillbeck-cli", "--finish", row.log}), row.command)
        << row.name;
  }
}

}  // namespace
