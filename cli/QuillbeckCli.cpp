// quillbeck-cli: the rewrite of the Quillbeck window, for scripts and many logs at once.
#include <iostream>
#include <vector>

#include "cli/HostCommandLine.h"
#include "cli/RunCommandLine.h"
#include "logconv/HostText.h"

int main(int argc, char** argv) {
  const cli::Utf8Console console;
  return cli::RunCommandLine(logconv::ProgramArguments(argc, argv), std::cout, std::cerr);
}
