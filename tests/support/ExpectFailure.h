// Checks that an operation fails with an EInOutError of the given code and message.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "logconv/base/InOutError.h"

namespace testing_support {

inline void ExpectFailure(const std::function<void()>& operation, std::int32_t code,
                          const std::string& message) {
  try {
    operation();
    ADD_FAILURE() << "no failure, expected code " << code;
  } catch (const logconv::EInOutError& error) {
    EXPECT_EQ(error.ErrorCode(), code);
    EXPECT_EQ(error.Message(), message);
    EXPECT_STREQ(error.what(), message.c_str());
  }
}

}  // namespace testing_support
