// What quillbeck-cli says of a failure of one log: the words and the system's code, for a run
// and for a check, which tells what a run would meet without having met it.
#pragma once

#include <cstdint>
#include <exception>

#include "logconv/base/Text.h"

namespace cli {

struct FailureTold {
  std::int32_t code = 0;
  logconv::Text message;
};

// The failure in flight (from inside a catch block), as a run of it is told; a check tells a
// refusal as "a run would refuse this log: ..." with the run's own reason and code, since it
// changes nothing either way.
FailureTold TellFailure(const std::exception_ptr& failure, bool check);

}  // namespace cli
