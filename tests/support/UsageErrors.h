// Command lines that ask quillbeck-cli for nothing sensible: each refused in the same words.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/CliRun.h"
#include "tests/support/LogAlone.h"
#include "tests/support/RewriteFixtures.h"
#include "tests/support/TempFolder.h"

namespace testing_support {

struct UsageErrorCase {
  std::vector<std::string> arguments;
  std::string error;
};

// Each case, run in a folder of its own beside a log.cbr holding kLog, ends with 2, its words
// and the usage on standard error and nothing on standard output, and touches nothing.
inline void ExpectUsageErrors(const std::vector<UsageErrorCase>& cases) {
  TempFolder folder;
  WriteBytes("log.cbr", kLog);
  for (const auto& c : cases) {
    const CliRun run = RunCli(c.arguments);
    EXPECT_EQ(run.code, 2) << c.error;
    EXPECT_EQ(run.err, "quillbeck-cli: " + c.error + "\n" + kUsage);
    EXPECT_EQ(run.out, "");
  }
  EXPECT_TRUE(LogAloneHolding("log.cbr", kLog));
}

}  // namespace testing_support
