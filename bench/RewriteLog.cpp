// rewrite-log LOG (serial | other TEXT): runs one rewrite in the current folder.
#include <cstdio>
#include <cstring>

#include "logconv/base/InOutError.h"
#include "logconv/files/host/HostFileSystem.h"
#include "logconv/rewrite/LogRewrite.h"

// Runs one rewrite of the named log through the host file system and answers by exit code: 0 done,
// 1 an EInOutError, 2 wrong arguments.
int main(int argc, char** argv) {
  using logconv::ControlGroupMode;
  // The argument count is tested first, so argv[2] is read only where it exists; a text after
  // "serial" fits neither form.
  const bool serial = argc == 3 && std::strcmp(argv[2], "serial") == 0;
  const bool other = argc == 4 && std::strcmp(argv[2], "other") == 0;
  if (!serial && !other) {
    std::fprintf(stderr, "usage: rewrite-log LOG serial | rewrite-log LOG other TEXT\n");
    return 2;
  }
  try {
    const auto disk = logconv::MakeHostFileSystem();
    logconv::ChangeControlGroups(
        *disk, argv[1], serial ? ControlGroupMode::cgSerialNumber : ControlGroupMode::cgOther,
        other ? argv[3] : "");
  } catch (const logconv::EInOutError& error) {
    std::printf("%s (code %d)\n", error.Message().c_str(), static_cast<int>(error.ErrorCode()));
    return 1;
  }
  return 0;
}
