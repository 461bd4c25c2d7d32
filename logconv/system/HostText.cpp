// The full name of a file and entering its folder, for every system.
#include "logconv/system/HostText.h"

#include <system_error>

namespace logconv {

Text FullPathOf(const Text& name) {
  std::error_code failed;
  std::filesystem::path full = std::filesystem::absolute(PathOf(name), failed);
  if (failed) return name;
  full.make_preferred();
  return TextOf(full);
}

}  // namespace logconv
