// Chooses the file-system implementation in use.
#include "logconv/FileSystem.h"

namespace logconv {

namespace {
// Null stands for the host's file system; a replacement is only borrowed, so it must outlive the
// scope that installed it.
FileSystem* current = nullptr;
}  // namespace

FileSystem& CurrentFileSystem() {
  return current ? *current : HostFileSystem();
}

ScopedFileSystem::ScopedFileSystem(FileSystem& replacement) : previous_(current) {
  current = &replacement;
}

ScopedFileSystem::~ScopedFileSystem() {
  // Nested replacements must end in reverse order, or a stale pointer comes back.
  current = previous_;
}

bool FileIsPresent(const Text& path) {
  return !path.empty() && CurrentFileSystem().IsPresent(path);
}

}  // namespace logconv
