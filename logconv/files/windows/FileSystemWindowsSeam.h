// Windows only, for tests: the calls the file layer makes to the system to change a file or to
// make it durable, so that a test can see that each file reaches the disk before the next step
// relies on it, in the order the calls were made.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "logconv/base/Text.h"
#include "logconv/files/FileSystem.h"

namespace logconv {

// Whether a work file opened as itself (links and junctions not followed) may be used, from its
// attributes, size and number of names: a plain file of 0 bytes with one name, no link, no
// junction, no folder and no device.
bool IsFreshPlainFile(std::uint32_t attributes, std::uint64_t size, std::uint32_t links);

// The Windows file layer, noting in calls every WriteFile, SetEndOfFile, FlushFileBuffers and
// erasure through a handle as "<call> <file name>" (the name without its folder), in the order
// they were made, each once it has been made.
std::unique_ptr<FileSystem> WindowsFileSystemNoting(std::vector<Text>& calls);

}  // namespace logconv
