// Names of files as the system's path type takes them, and the name of a file beside another:
// the file layer's own, so that nothing above it reaches the disk by another way.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "logconv/base/Text.h"

namespace logconv {

// Inside the program a name is Text: UTF-8 on Windows, whose system speaks UTF-16, so that
// every name a user can have is reachable; elsewhere the system's own bytes, as they are.
// One implementation per platform.
std::filesystem::path PathOf(const Text& name);
Text TextOf(const std::filesystem::path& path);

// The name of a file called leaf in the folder of path, with that folder named as path names
// it (a path without a folder gives leaf alone, in the current folder). Asks nothing of the
// disk.
Text NameBeside(const Text& path, const Text& leaf);

// The folder part of path, as path names it; empty for a name without a folder.
Text FolderPartOf(const Text& path);

// The last part of path: the name of the entry within its folder.
Text LeafPartOf(const Text& path);

// The full name of name in the system's own form ('\\' on Windows), made from the current
// folder where name is relative: 0, or 3 when it cannot be made (the current folder is gone).
std::int32_t FullNameOnHost(const Text& name, Text& full);

// Whether two full names, tidied ("." and ".." taken out), are one name by the system's rule
// for names: byte for byte on POSIX, case-blind on Windows. One implementation per platform.
bool SameFullNames(const Text& a, const Text& b);

class FileSystem;

// Whether a and b, each made full by files, are one name by SameFullNames; nothing when either
// cannot be made full, and so names no place that another does.
std::optional<bool> SameFullNamesOf(FileSystem& files, const Text& a, const Text& b);

}  // namespace logconv
