// Names on Windows: UTF-16 at the system, UTF-8 inside the program. Only Windows calls live
// here.
#include "logconv/files/HostPath.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>

#include "logconv/base/WideText.h"

namespace logconv {

std::filesystem::path PathOf(const Text& name) {
  return std::filesystem::path(WideForDisplay(name));
}

Text TextOf(const std::filesystem::path& path) {
  return Utf8FromWide(path.native());
}

// Windows names ignore case as the file system does, letters outside ASCII too.
bool SameFullNames(const Text& a, const Text& b) {
  const std::wstring first = PathOf(a).lexically_normal().native();
  const std::wstring second = PathOf(b).lexically_normal().native();
  return ::CompareStringOrdinal(first.c_str(), static_cast<int>(first.size()), second.c_str(),
                                static_cast<int>(second.size()), TRUE) == CSTR_EQUAL;
}

}  // namespace logconv
