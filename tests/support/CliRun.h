// quillbeck-cli run in the test process, with its standard streams as strings.
#pragma once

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
