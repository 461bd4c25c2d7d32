// The full name of a file and entering its folder, for every system.
#include "logconv/HostText.h"

#include <system_error>

namespace logconv {

Text FullPathOf(const Text& name) {
  std::error_code failed;
  std::filesystem::path full = std::filesystem::absolute(PathOf(name), failed);
  if (failed) return name;
  full.make_preferred();
  return TextOf(full);
}

bool EnterFolderOf(const Text& name) {
  std::error_code failed;
  const std::filesystem::path full = std::filesystem::absolute(PathOf(name), failed);
  if (failed) return false;
  std::filesystem::current_path(full.parent_path(), failed);
  return !failed;
}

}  // namespace logconv
