// The name each row of a table of cases runs under and is printed as: the row's own name, so
// that a failure says which case it was.
#pragma once

#include <ostream>
#include <string>

namespace testing_support {

// The first field of every row of a table of cases: a row is then printed as its name.
struct NamedRow {
  const char* name;
  friend std::ostream& operator<<(std::ostream& os, const NamedRow& row) { return os << row.name; }
};

// For INSTANTIATE_TEST_SUITE_P, over rows that have a name.
struct RowName {
  template <typename ParamInfo>
  std::string operator()(const ParamInfo& info) const {
    return info.param.name;
  }
};

}  // namespace testing_support
