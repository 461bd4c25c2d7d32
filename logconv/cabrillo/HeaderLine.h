// The header lines of a Cabrillo log: a tag ("CONTEST:", "CATEGORY-OPERATOR:") and its value.
#pragma once

#include <optional>
#include <string_view>

namespace logconv {

// The value of a header line with this tag (the tag's letters in either case), blanks on both
// sides left out; none for a line of another tag.
std::optional<std::string_view> HeaderValueOf(std::string_view line, std::string_view tag);

}  // namespace logconv
