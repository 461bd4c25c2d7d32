// The path separator of POSIX systems. Built on POSIX hosts only.
#include "display/PathDisplay.h"

namespace display {

char HostPathSeparator() {
  return '/';
}

}  // namespace display
