// Words that quillbeck-cli's report lines share.
#pragma once

#include <cstdint>
#include <string>

namespace cli {

// "1 contact line", "2 contact lines".
inline std::string Plural(std::int64_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace cli
