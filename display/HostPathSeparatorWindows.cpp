// The path separator of Windows. Built for Windows only.
#include "display/PathDisplay.h"

namespace display {

char HostPathSeparator() {
  return '\\';
}

}  // namespace display
