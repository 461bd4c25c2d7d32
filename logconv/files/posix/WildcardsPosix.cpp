// Wildcards in a log's name on POSIX.
#include "logconv/files/posix/WildcardsPosix.h"

#include <dirent.h>
#include <fnmatch.h>

#include <cerrno>
#include <memory>

#include "logconv/base/SystemErrors.h"
#include "logconv/files/posix/PosixFileCalls.h"

namespace logconv {

// Resolves a wildcard name by reading its folder in the system's own order, unsorted, until one
// entry matches the last component; the kind of that entry is the answer.
bool HasWildcard(const Text& path) {
  return path.find_first_of("*?") != Text::npos;
}

std::int32_t FirstMatchOf(const Text& pattern, EntryKind& kind) {
  kind = EntryKind::kNothing;
  const auto slash = pattern.rfind('/');
  const Text folder = FolderOf(pattern);
  const Text leaf = LeafOf(pattern);
  if (slash != Text::npos && HasWildcard(pattern.substr(0, slash))) return 0;
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
  if (!dir)
    return errno == ENOENT || errno == ENOTDIR ? kErrorPathNotFound : ErrorOfPath(errno, pattern);
  while (const dirent* entry = ::readdir(dir.get())) {
    const Text name = entry->d_name;
    if (name == "." || name == "..") continue;
    // With no flags, * also matches a leading dot, and brackets form a set: a[12]*.log takes
    // a1.log.
    if (::fnmatch(leaf.c_str(), name.c_str(), 0) == 0) {
      // Links are followed, so a dangling one counts as a file.
      kind = IsDirectory(folder + "/" + name) ? EntryKind::kFolder : EntryKind::kFile;
      return 0;
    }
  }
  return 0;
}

}  // namespace logconv
