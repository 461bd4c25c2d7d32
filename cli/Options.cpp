// Finding an option of the table by its name as an argument writes it.
#include "cli/Options.h"

namespace cli {

const Option* OptionNamedBy(const logconv::Text& argument) {
  const bool longForm = argument.rfind("--", 0) == 0;
  const logconv::Text name = longForm ? argument.substr(0, argument.find('=')) : argument;
  for (const Option& option : kOptions) {
    if (option.shortName && argument == option.shortName) return &option;
    const logconv::Text& asked = option.value == OptionValue::kNone ? argument : name;
    if (asked == option.name) return &option;
  }
  return nullptr;
}

}  // namespace cli
