// quillbeck-cli: the rewrite of the Quillbeck window, for scripts and many logs at once.
#include <iostream>
#include <vector>

#include "cli/RunCommandLine.h"

int main(int argc, char** argv) {
  const std::vector<logconv::Text> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  return cli::RunCommandLine(arguments, std::cout, std::cerr);
}
