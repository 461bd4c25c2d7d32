// The failure of a file operation: a numeric code and the message that goes with it.
#pragma once

#include <cstdint>

#include "logconv/Exception.h"
#include "logconv/Text.h"

namespace logconv {

// Codes of a misused LineFile; every other code is a Windows system error code.
enum : std::int32_t {
  kFileNotAssigned = 102,
  kFileNotOpen = 103,
  kFileNotOpenForInput = 104,
  kFileNotOpenForOutput = 105,
};

// The fixed message for a code: a few have words, the rest read "I/O error <code>".
Text InOutErrorMessage(std::int32_t code);

class EInOutError : public Exception {
 public:
  explicit EInOutError(std::int32_t code) : Exception(InOutErrorMessage(code)), code_(code) {}
  std::int32_t ErrorCode() const noexcept { return code_; }

 private:
  std::int32_t code_;
};

}  // namespace logconv
