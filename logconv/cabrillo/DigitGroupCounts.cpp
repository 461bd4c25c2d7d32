// Counts of the seventh fields that are digits alone.
#include "logconv/cabrillo/DigitGroupCounts.h"

namespace logconv {

// Finds a digit group's count by its length and value, and turns such a place back into its
// digits.
std::int64_t* DigitGroupCounts::CountOf(std::string_view group) {
  if (group.empty() || group.size() > kLongestGroup) return nullptr;
  std::size_t value = 0;
  for (const char c : group) {
    if (c < '0' || c > '9') return nullptr;
    value = value * 10 + static_cast<std::size_t>(c - '0');
  }
  // Nine digits at most cannot overflow value; 16777216 and above are refused here.
  if (value >= kValuesKept) return nullptr;
  std::vector<std::unique_ptr<Page>>& pages = pages_[group.size() - 1];
  const std::size_t page = value / kPageSize;
  if (page >= pages.size()) pages.resize(page + 1);
  if (!pages[page]) pages[page] = std::make_unique<Page>();
  // The group 5000 has its count on page 1 at 904.
  return &(*pages[page])[value % kPageSize];
}

// Fills from the right, so 7 at length 3 gives 007.
std::string_view DigitGroupCounts::TextOf(std::size_t length, std::size_t value, char* into) {
  for (std::size_t at = length; at-- > 0; value /= 10) {
    into[at] = static_cast<char>('0' + value % 10);
  }
  return {into, length};
}

}  // namespace logconv
