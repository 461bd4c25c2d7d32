// quillbeck-cli: the rewrite of the Quillbeck window, for scripts and many logs at once.
#include <vector>

#include "cli/ConsoleStreams.h"
#include "cli/HostCommandLine.h"
#include "cli/RunCommandLine.h"
#include "logconv/system/HostText.h"

int main(int argc, char** argv) {
  const cli::Utf8Console console;
  cli::ConsoleStreams streams;
  return cli::RunCommandLine(logconv::ProgramPath(argc, argv),
                             logconv::ProgramArguments(argc, argv), streams.Out(), streams.Err());
}
