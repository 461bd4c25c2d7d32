// The file system the tests work on the real disk with: the host's file layer, made once for
// the test program and given to every run a test starts, as a program's entry gives its own.
#pragma once

#include "logconv/files/FileSystem.h"

namespace testing_support {

logconv::FileSystem& Disk();

}  // namespace testing_support
