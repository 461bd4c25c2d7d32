// Chooses the file-system implementation in use.
#include "logconv/files/FileSystem.h"

namespace logconv {

namespace {
FileSystem* current = nullptr;
}  // namespace

FileSystem& CurrentFileSystem() {
  return current ? *current : HostFileSystem();
}

ScopedFileSystem::ScopedFileSystem(FileSystem& replacement) : previous_(current) {
  current = &replacement;
}

ScopedFileSystem::~ScopedFileSystem() {
  current = previous_;
}

bool FileIsPresent(const Text& path) {
  EntryKind kind = EntryKind::kNothing;
  return !path.empty() && CurrentFileSystem().LookUp(path, kind) == 0 && kind == EntryKind::kFile;
}

}  // namespace logconv
