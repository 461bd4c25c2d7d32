// The words of a log refused for what one of its lines holds.
#include "logconv/cabrillo/RefusalText.h"

#include <string>

namespace logconv {

Text LineRefusal(std::int64_t lineNumber, const Text& why) {
  return "Line " + std::to_string(lineNumber) + " has " + why + ", so nothing was changed";
}

Text FieldForMessage(std::string_view field) {
  constexpr std::size_t kLongest = 24;
  Text shown;
  for (const char c : field.substr(0, kLongest)) {
    shown += static_cast<unsigned char>(c) < 32 || c == 127 ? '?' : c;
  }
  if (field.size() > kLongest) shown += "...";
  return shown;
}

}  // namespace logconv
