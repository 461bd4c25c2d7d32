// How often each seventh field of digits alone stands in a log, kept by its value: a serial
// log has as many values as lines, mostly one above the last, and counts kept side by side in
// the order of the numbers are reached without a look-up that jumps about memory.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace logconv {

class DigitGroupCounts {
 public:
  // The count of a group of up to kLongestGroup digits whose value is below kValuesKept
  // ("007", "7" and "0007" each a value of its own); nullptr for any other group, which is
  // counted elsewhere.
  std::int64_t* CountOf(std::string_view group);

  // Each group with a count, digits of one length in the order of their values; the text is
  // good for the call only.
  template <typename Visit>
  void ForEach(Visit visit) const {
    std::array<char, kLongestGroup> text{};
    for (std::size_t length = 1; length <= kLongestGroup; ++length) {
      const std::vector<std::unique_ptr<Page>>& pages = pages_[length - 1];
      for (std::size_t page = 0; page < pages.size(); ++page) {
        if (!pages[page]) continue;
        for (std::size_t at = 0; at < kPageSize; ++at) {
          const std::int64_t count = (*pages[page])[at];
          if (count != 0) visit(TextOf(length, page * kPageSize + at, text.data()), count);
        }
      }
    }
  }

  static constexpr std::size_t kLongestGroup = 9;
  static constexpr std::size_t kValuesKept = std::size_t{1} << 24;

 private:
  static constexpr std::size_t kPageSize = 4096;
  using Page = std::array<std::int64_t, kPageSize>;

  // The group of length digits for value, written at into.
  static std::string_view TextOf(std::size_t length, std::size_t value, char* into);

  // By length, then by value / kPageSize; a page is made when a value of it is first met.
  std::array<std::vector<std::unique_ptr<Page>>, kLongestGroup> pages_;
};

}  // namespace logconv
