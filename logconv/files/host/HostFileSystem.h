// The file layer of the system the program was built for: the one that asks the disk.
#pragma once

#include <memory>

#include "logconv/files/FileSystem.h"

namespace logconv {

// A new one, for a program's entry (or a test) to own and to give to what works on files; the
// rest of the program is given the file system it works on, and never makes one.
std::unique_ptr<FileSystem> MakeHostFileSystem();

}  // namespace logconv
