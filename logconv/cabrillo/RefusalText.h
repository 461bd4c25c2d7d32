// The words of a log refused for what one of its lines holds.
#pragma once

#include <cstdint>
#include <string_view>

#include "logconv/base/Text.h"

namespace logconv {

// "Line N has WHY, so nothing was changed".
Text LineRefusal(std::int64_t lineNumber, const Text& why);

// The field as the operator will recognise it in a message: control bytes would garble the
// line or the box, and a field of a damaged line may run on for kilobytes.
Text FieldForMessage(std::string_view field);

}  // namespace logconv
