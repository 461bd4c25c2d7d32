// The failure report's wording, for the window and the command line alike.
#include "display/ReportText.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

TEST(FailureReport, shouldAddAFullStopByTheLastCharacter) {
  // Only the last character decides. A letter, a digit, a colon or a question mark gets a full
  // stop after it; a full stop, an exclamation mark, a blank or a closing bracket does not, and an
  // empty message stays empty. The last row ends in a byte outside ASCII, which counts as a letter
  // does.
  const std::pair<std::string, std::string> rows[] = {{"File not found", "File not found."},
                                                      {"I/O error 104", "I/O error 104."},
                                                      {"Failed:", "Failed:."},
                                                      {"Why?", "Why?."},
                                                      {"Done.", "Done."},
                                                      {"Done!", "Done!"},
                                                      {"Done ", "Done "},
                                                      {"(x)", "(x)"},
                                                      {"", ""},
                                                      {"\xC5\xBC", "\xC5\xBC."}};
  for (const auto& [message, shown] : rows) EXPECT_EQ(display::FailureReportText(message), shown);
}

}  // namespace
