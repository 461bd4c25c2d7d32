// The name each row of a table of cases runs under: the row's own name field, so that a
// failure says which case it was.
#pragma once

#include <string>

namespace testing_support {

// For INSTANTIATE_TEST_SUITE_P, over rows that have a name.
struct RowName {
  template <typename ParamInfo>
  std::string operator()(const ParamInfo& info) const {
    return info.param.name;
  }
};

}  // namespace testing_support
