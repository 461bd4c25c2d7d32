// The value of a Cabrillo header line.
#include "logconv/cabrillo/HeaderLine.h"

#include "logconv/base/Text.h"

namespace logconv {

// Checks for the tag, then narrows a view from both ends; the result points into the caller's
// text.
std::optional<std::string_view> HeaderValueOf(std::string_view line, std::string_view tag) {
  if (!StartsWithUpperAscii(line, tag)) return std::nullopt;
  std::string_view value = line.substr(tag.size());
  const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
  while (!value.empty() && isBlank(value.front())) value.remove_prefix(1);
  while (!value.empty() && isBlank(value.back())) value.remove_suffix(1);
  // A tag with only blanks after it gives an empty value, not none.
  return value;
}

}  // namespace logconv
