// The host's file layer for the tests.
#include "tests/support/Disk.h"

#include <memory>

#include "logconv/files/host/HostFileSystem.h"

namespace testing_support {

logconv::FileSystem& Disk() {
  static const std::unique_ptr<logconv::FileSystem> disk = logconv::MakeHostFileSystem();
  return *disk;
}

}  // namespace testing_support
