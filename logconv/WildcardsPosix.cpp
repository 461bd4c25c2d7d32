// Wildcards in a log's name on POSIX.
#include "logconv/WildcardsPosix.h"

#include <dirent.h>
#include <fnmatch.h>

#include <memory>

#include "logconv/PosixFileCalls.h"

namespace logconv {

// Tells whether a log name holds a star or question mark and whether its first match is a file.
// FirstMatchIsFile walks the folder in readdir's order, which is unsorted, and the first matching
// name settles the answer.
bool HasWildcard(const Text& path) {
  return path.find_first_of("*?") != Text::npos;
}

bool FirstMatchIsFile(const Text& pattern) {
  const auto slash = pattern.rfind('/');
  const Text folder = FolderOf(pattern);
  const Text leaf = LeafOf(pattern);
  if (slash != Text::npos && HasWildcard(pattern.substr(0, slash))) return false;
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
  if (!dir) return false;
  while (const dirent* entry = ::readdir(dir.get())) {
    const Text name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (::fnmatch(leaf.c_str(), name.c_str(), 0) == 0) {
      return !IsDirectory(folder + "/" + name);
    }
  }
  return false;
}

}  // namespace logconv
