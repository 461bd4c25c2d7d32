// What most refusals and every clean run must leave: the log holding exactly the bytes it
// should, and nothing of the run beside it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "tests/support/TempFolder.h"

namespace testing_support {

// Whether the file at log holds exactly bytes, and its folder holds nothing a run makes and
// should not leave: no work file "temp.txt", none moved aside for its erasure
// ("temp.txt.erasing-..."), no record of one ("temp.txt.quillbeck"), no backup half made
// ("...part-..."). For EXPECT_TRUE, which then says what is wrong.
inline testing::AssertionResult LogAloneHolding(const std::string& log, const std::string& bytes) {
  namespace fs = std::filesystem;
  const std::string held = ReadBytes(log);
  if (held != bytes) {
    return testing::AssertionFailure() << log << " holds " << testing::PrintToString(held)
                                       << " instead of " << testing::PrintToString(bytes);
  }
  fs::path folder = fs::path(log).parent_path();
  if (folder.empty()) folder = ".";
  std::error_code failed;
  for (const auto& entry : fs::directory_iterator(folder, failed)) {
    const std::string name = entry.path().filename().string();
    if (name == "temp.txt" || name.rfind("temp.txt.", 0) == 0 ||
        name.find(".part-") != std::string::npos) {
      return testing::AssertionFailure() << name << " is left beside " << log;
    }
  }
  if (failed) return testing::AssertionFailure() << "cannot look into " << folder.string();
  return testing::AssertionSuccess();
}

}  // namespace testing_support
