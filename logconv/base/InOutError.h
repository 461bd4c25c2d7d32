// The failure of a file operation: a numeric code and the message that goes with it.
#pragma once

#include <cstdint>

#include "logconv/base/Exception.h"
#include "logconv/base/SystemErrors.h"
#include "logconv/base/Text.h"

namespace logconv {

// Codes of a misused LineFile; every other code is a Windows system error code.
enum : std::int32_t {
  kFileNotAssigned = 102,
  kFileNotOpen = 103,
  kFileNotOpenForInput = 104,
  kFileNotOpenForOutput = 105,
};

// Codes kept in the table of messages though no operation of the program raises them.
enum : std::int32_t {
  kReadBeyondEndOfFile = 100,
  kDiskFull = 101,  // the old runtime's own; a full disk says kErrorDiskFull (112)
  kInvalidNumericInput = 106,
};

// The message the operator reads for a code: a few have words, the rest read
// "I/O error <code>".
Text InOutErrorMessage(std::int32_t code);

class EInOutError : public Exception {
 public:
  explicit EInOutError(std::int32_t code) : Exception(InOutErrorMessage(code)), code_(code) {}
  // For a failure whose words depend on more than its code, such as the line it was found on.
  EInOutError(std::int32_t code, Text message) : Exception(std::move(message)), code_(code) {}
  std::int32_t ErrorCode() const noexcept { return code_; }

 private:
  std::int32_t code_;
};

}  // namespace logconv
