// The path separator of POSIX systems. Built on POSIX hosts only.
#include "ui/PathDisplay.h"

namespace ui {

char HostPathSeparator() {
  return '/';
}

}  // namespace ui
