// The options are described once: the help is made from their table, and the usage lines and
// the manual page name every one of them and nothing else. Every line fits a console of 80
// columns.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "cli/Options.h"
#include "cli/Usage.h"
#include "tests/support/TempFolder.h"

namespace {

// How the manual page writes an option: every '-' as "\-".
std::string AsInManualPage(const std::string& option) {
  std::string written;
  for (const char c : option) written += c == '-' ? std::string("\\-") : std::string(1, c);
  return written;
}

std::string SectionOf(const std::string& page, const std::string& heading) {
  const auto start = page.find(".SH " + heading);
  EXPECT_NE(start, std::string::npos) << heading;
  const auto end = page.find(".SH ", start + 1);
  return page.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

TEST(CliUsage, shouldFitEightyColumns) {
  std::istringstream help(cli::HelpText());
  std::string line;
  int lines = 0;
  while (std::getline(help, line)) {
    ++lines;
    EXPECT_LE(line.size(), 80u) << line;
    EXPECT_TRUE(line.empty() || line.back() != ' ') << line;
  }
  EXPECT_GT(lines, 20);
  EXPECT_EQ(cli::HelpText().rfind(cli::UsageText(), 0), 0u);
}

TEST(CliUsage, shouldNameEveryOptionOfTheTableAndNoOther) {
  const std::string help = cli::HelpText();
  const std::string usage = cli::UsageText();
  const std::string page = testing_support::ReadBytes(QUILLBECK_MANUAL_PAGE);
  const std::string synopsis = SectionOf(page, "SYNOPSIS");
  const std::string options = SectionOf(page, "OPTIONS");
  std::set<std::string> names;
  for (const cli::Option& option : cli::kOptions) {
    names.insert(option.name);
    if (option.shortName) names.insert(option.shortName);
    for (const char* shown : option.shown) {
      if (shown) {
        EXPECT_NE(help.find("\n  " + std::string(shown)), std::string::npos) << shown;
      }
    }
    const bool asksForWork =
        option.id != cli::OptionId::kHelp && option.id != cli::OptionId::kVersion;
    if (asksForWork) {
      EXPECT_NE(usage.find(option.name), std::string::npos) << option.name;
    }
    EXPECT_NE(synopsis.find(AsInManualPage(option.name)), std::string::npos) << option.name;
    EXPECT_NE(options.find(AsInManualPage(option.name)), std::string::npos) << option.name;
  }
  // And the other way: what the synopsis and the usage offer, the program takes.
  const std::regex written(R"((?:^|[^\w\\-])((?:\\-){1,2}[a-z](?:[a-z]|\\-)*))");
  for (auto it = std::sregex_iterator(synopsis.begin(), synopsis.end(), written);
       it != std::sregex_iterator(); ++it) {
    std::string name = (*it)[1];
    for (std::size_t at; (at = name.find("\\-")) != std::string::npos;) name.replace(at, 2, "-");
    EXPECT_EQ(names.count(name), 1u) << name << " is in the manual page's synopsis";
  }
  const std::regex plain(R"((?:^|[^\w-])(--?[a-z][a-z-]*))");
  for (auto it = std::sregex_iterator(usage.begin(), usage.end(), plain);
       it != std::sregex_iterator(); ++it) {
    EXPECT_EQ(names.count((*it)[1]), 1u) << (*it)[1] << " is in the usage";
  }
}

}  // namespace
