// The name of a file beside another, by the system's rules for names.
#include "logconv/files/HostPath.h"

#include <system_error>

#include "logconv/base/SystemErrors.h"
#include "logconv/files/FileSystem.h"

namespace logconv {

Text NameBeside(const Text& path, const Text& leaf) {
  // An absolute leaf replaces the folder instead of joining it: on POSIX "logs/a.log" with "b.log"
  // gives "logs/b.log", but with "/b.log" just "/b.log".
  return TextOf((PathOf(path).parent_path() / PathOf(leaf)).make_preferred());
}

Text FolderPartOf(const Text& path) {
  return TextOf(PathOf(path).parent_path());
}

std::optional<bool> SameFullNamesOf(FileSystem& files, const Text& a, const Text& b) {
  Text fullA;
  Text fullB;
  // Either failure ends in nullopt with its error code dropped, so a caller can tell "cannot say"
  // from "different".
  if (files.FullName(a, fullA) != 0 || files.FullName(b, fullB) != 0) return std::nullopt;
  return SameFullNames(fullA, fullB);
}

Text LeafPartOf(const Text& path) {
  return TextOf(PathOf(path).filename());
}

std::int32_t FullNameOnHost(const Text& name, Text& full) {
  std::error_code failed;
  std::filesystem::path made = std::filesystem::absolute(PathOf(name), failed);
  // Whatever the failure, this one code is the answer, and full keeps what the caller had in it.
  if (failed) return kErrorPathNotFound;
  full = TextOf(made.make_preferred());
  return 0;
}

}  // namespace logconv
