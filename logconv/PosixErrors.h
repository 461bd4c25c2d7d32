// How POSIX errno values become the Windows system error codes the program reports.
#pragma once

#include <cstdint>

namespace logconv {

inline constexpr std::int32_t kErrorAccessDenied = 5;
inline constexpr std::int32_t kErrorSharingViolation = 32;
inline constexpr std::int32_t kErrorInvalidName = 123;

// The Windows code nearest in meaning to an errno value.
std::int32_t WindowsErrorFromErrno(int error);

}  // namespace logconv
