// The name each row of a table of cases runs under and is printed as: the row's own name, so
// that a failure says which case it was.
#pragma once

#include <ostream>
#include <string>
#include <type_traits>

namespace testing_support {

// A row of a table of cases is printed as its name. Each test file brings this into the
// namespace of its rows (using testing_support::PrintTo), where the test framework looks for
// a PrintTo of the row's own type; as the more constrained, it is chosen over the framework's.
template <typename Row>
requires std::is_convertible_v<decltype(std::declval<const Row&>().name), std::string>
void PrintTo(const Row& row, std::ostream* os) {
  *os << row.name;
}

// For INSTANTIATE_TEST_SUITE_P, over rows that have a name.
struct RowName {
  template <typename ParamInfo>
  std::string operator()(const ParamInfo& info) const {
    return info.param.name;
  }
};

}  // namespace testing_support
