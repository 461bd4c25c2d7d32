// What every platform's file layer checks of a name before it hands it to the system.
#pragma once

#include "logconv/base/Text.h"

namespace logconv {

// A name with a NUL byte in it would reach the system cut short, naming another file.
inline bool HoldsNul(const Text& name) {
  return name.find('\0') != Text::npos;
}

}  // namespace logconv
