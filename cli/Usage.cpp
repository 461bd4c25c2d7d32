// The usage lines and the help, the options' part made from their table.
#include "cli/Usage.h"

#include <cstddef>
#include <string_view>

#include "cli/Options.h"
#include "logconv/rewrite/WorkFileName.h"

namespace cli {

namespace {

// A console of 80 columns breaks a longer line in mid-word.
constexpr std::size_t kColumns = 80;
// Where an option's words begin, after the longest option as the help shows it.
constexpr std::size_t kWordsColumn = 21;

// The words broken at blanks into lines of at most kColumns, the first after first, the rest
// indented by indent.
std::string Wrapped(std::string_view words, std::string first, std::size_t indent) {
  std::string text;
  std::string line = std::move(first);
  // Words go after the head given as first, which may end in the blanks before them.
  bool lineHasWords = false;
  while (!words.empty()) {
    const std::size_t blank = words.find(' ');
    const std::string_view word = words.substr(0, blank);
    words = blank == std::string_view::npos ? std::string_view() : words.substr(blank + 1);
    if (lineHasWords && line.size() + 1 + word.size() > kColumns) {
      text += line + "\n";
      line = std::string(indent, ' ');
      lineHasWords = false;
    }
    if (lineHasWords) line += ' ';
    line += word;
    lineHasWords = true;
  }
  return text + line + "\n";
}

std::string OptionLines(const Option& option) {
  std::string lines;
  const char* const last = option.shown[1] ? option.shown[1] : option.shown[0];
  for (const char* shown : option.shown) {
    if (!shown) continue;
    std::string head = "  " + std::string(shown);
    if (shown != last) {
      lines += head + "\n";
      continue;
    }
    head.resize(kWordsColumn, ' ');
    return lines + Wrapped(option.help, head, kWordsColumn);
  }
  return lines;
}

}  // namespace

std::string UsageText() {
  return "usage: quillbeck-cli (--serial [--first N] [--per band|transmitter]\n"
         "                      [--any-contest] | --text TEXT) [--from LINE] [--x-qso]\n"
         "                      [--check] [--backup[=SUFFIX]] [--] LOG...\n"
         "       quillbeck-cli --finish [--] LOG...\n";
}

std::string HelpText() {
  std::string help = UsageText();
  help += Wrapped(
      "Rewrites the sent control group of every contact line of each Cabrillo LOG in place, as "
      "the Quillbeck window does: a running serial number, or one fixed text.",
      "", 0);
  help += "\n";
  for (const Option& option : kOptions) help += OptionLines(option);
  help +=
      Wrapped("--text=TEXT, --first=N, --from=LINE and --per=band may be written so too.", "  ", 2);
  help += "\n";
  const std::string work = logconv::kWorkFileName;
  for (const std::string& paragraph : {
           std::string("LOG - reads the log from the standard input and writes the new log to "
                       "the standard output; nothing is written when it is refused."),
           std::string("Every line comes back in upper case, with one SOAPBOX line before the "
                       "first contact line."),
           "The work file " + work +
               " is made in each log's own folder and erased afterwards; runs at once on logs "
               "of one folder take turns on it.",
           std::string("Ctrl-C before a log is written back leaves it as it was; once its "
                       "writing back has begun, that log is finished first. Then no further "
                       "log is touched."),
           std::string("Exit code: 0 when every log was rewritten (or, with --check, would be), "
                       "1 when any failed or would be refused, 2 for a usage error, 130 when "
                       "stopped by Ctrl-C or the system."),
       }) {
    help += Wrapped(paragraph, "", 0);
  }
  return help;
}

}  // namespace cli
