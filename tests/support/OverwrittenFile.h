// How a test writes a file through LineFile from its first byte: made, or kept and cut short,
// and held for writing, as the rewrite holds a backup it replaces.
#pragma once

#include "logconv/files/LineFile.h"

namespace testing_support {

inline void OpenToOverwrite(logconv::LineFile& file) {
  file.OpenReplace();
  file.Truncate();
}

}  // namespace testing_support
