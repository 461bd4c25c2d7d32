// How POSIX errno values become the Windows system error codes the program reports.
#pragma once

#include <cerrno>
#include <cstdint>

#include "logconv/base/SystemErrors.h"

namespace logconv {

// The Windows code nearest in meaning to an errno value.
std::int32_t WindowsErrorFromErrno(int error);

// Makes the system call again for as long as it fails only because a signal came while it
// waited (EINTR), and answers what the last one answered: the one place that rule is kept.
template <typename Call>
auto RetryInterrupted(Call call) {
  for (;;) {
    const auto answer = call();
    if (answer >= 0 || errno != EINTR) return answer;
  }
}

}  // namespace logconv
