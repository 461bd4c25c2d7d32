// The last two fields of a kind met in a log, and what was made of each: a log mostly stays on
// one frequency for a while, or takes turns between two (a multi-two station), so a field's
// band is worked out once and not again on every line.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "logconv/base/Text.h"

namespace logconv {

template <typename Value>
class RecentFields {
 public:
  // What was kept for field; nullptr when it is neither of the last two.
  const Value* Find(std::string_view field) const {
    for (const Seen& one : seen_) {
      if (one.known && SameBytes(one.field, field)) return &one.value;
    }
    return nullptr;
  }

  // Keeps value for field in place of the one kept longest.
  const Value& Keep(std::string_view field, Value value) {
    Seen& replaced = seen_[next_];
    next_ = (next_ + 1) % seen_.size();
    replaced.field.assign(field);
    replaced.value = value;
    replaced.known = true;
    return replaced.value;
  }

 private:
  struct Seen {
    Text field;
    Value value{};
    bool known = false;
  };

  // A field of a few bytes, compared here rather than by a call to the library's memcmp on
  // every line.
  static bool SameBytes(const Text& kept, std::string_view field) {
    if (kept.size() != field.size()) return false;
    for (std::size_t i = 0; i < field.size(); ++i) {
      if (kept[i] != field[i]) return false;
    }
    return true;
  }

  std::array<Seen, 2> seen_;
  std::size_t next_ = 0;
};

}  // namespace logconv
