// How POSIX errno values become the Windows system error codes the program reports.
#pragma once

#include <cstdint>

#include "logconv/SystemErrors.h"

namespace logconv {

// The Windows code nearest in meaning to an errno value.
std::int32_t WindowsErrorFromErrno(int error);

}  // namespace logconv
