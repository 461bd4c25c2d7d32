// quillbeck-cli run in the test process, with its standard streams as strings.
#pragma once

#include <cctype>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "cli/RunCommandLine.h"
#include "tests/support/Disk.h"

namespace testing_support {

struct CliRun {
  int code;
  std::string out;
  std::string err;
};

// On files, the disk unless another is given.
inline CliRun RunCli(const std::vector<std::string>& arguments, const std::string& input = "",
                     logconv::Clock& clock = logconv::SystemClock(),
                     logconv::FileSystem& files = Disk()) {
  std::istringstream in(input);
  std::ostringstream out;
  std::ostringstream err;
  const int code = cli::RunCommandLine(arguments, in, out, err, clock, files);
  return {code, out.str(), err.str()};
}

// A run's refusal of one log ("log.cbr: The log is ..., so nothing was changed. (code 5)") as a
// check tells it: "log.cbr: a run would refuse this log: the log is .... (code 5)". The exact
// words are held by tests of their own; this is for tables of the check against the run.
inline std::string AsACheckTellsIt(const std::string& runRefusal) {
  const std::size_t reason = runRefusal.find(": ") + 2;
  std::string told = runRefusal.substr(reason);
  told = std::regex_replace(told, std::regex("(, so |; |, and | so )nothing was changed"), "",
                            std::regex_constants::format_first_only);
  if (told.size() > 1 && std::isupper(static_cast<unsigned char>(told[0])) &&
      (std::islower(static_cast<unsigned char>(told[1])) || told[1] == ' ')) {
    told[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(told[0])));
  }
  return runRefusal.substr(0, reason) + "a run would refuse this log: " + told;
}

// The usage lines that follow every usage error.
inline const std::string kUsage =
    "usage: quillbeck-cli (--serial [--first N] [--per band|transmitter]\n"
    "                      [--any-contest] | --text TEXT) [--from LINE] [--x-qso]\n"
    "                      [--check] [--backup[=SUFFIX]] [--] LOG...\n"
    "       quillbeck-cli --finish [--] LOG...\n";

// What a run says of kLog (tests/support/RewriteFixtures.h), rewritten with serial numbers.
inline const std::string kDone =
    ": All sent control groups changed! (2 contact lines, serials 1 to 2)\n";

}  // namespace testing_support
