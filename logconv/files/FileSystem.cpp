// What every file layer's answers give, asked the same way of any of them.
#include "logconv/files/FileSystem.h"

namespace logconv {

bool FileIsPresent(FileSystem& files, const Text& path) {
  EntryKind kind = EntryKind::kNothing;
  return !path.empty() && files.LookUp(path, kind) == 0 && kind == EntryKind::kFile;
}

Text FullNameOr(FileSystem& files, const Text& name) {
  Text full;
  return files.FullName(name, full) == 0 ? full : name;
}

}  // namespace logconv
