// Names on POSIX: the system's bytes, passed on unchanged. Only POSIX calls live here.
#include "logconv/files/HostPath.h"

namespace logconv {

std::filesystem::path PathOf(const Text& name) {
  return std::filesystem::path(name);
}

Text TextOf(const std::filesystem::path& path) {
  return path.native();
}

bool SameFullNames(const Text& a, const Text& b) {
  return PathOf(a).lexically_normal() == PathOf(b).lexically_normal();
}

}  // namespace logconv
