// The path separator of Windows. Built for Windows only.
#include "ui/PathDisplay.h"

namespace ui {

char HostPathSeparator() {
  return '\\';
}

}  // namespace ui
