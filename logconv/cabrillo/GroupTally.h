// The old seventh fields of a log that is checked: how often each value stands there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "logconv/base/Text.h"
#include "logconv/cabrillo/DigitGroupCounts.h"
#include "logconv/cabrillo/LogSummary.h"
#include "logconv/cabrillo/PassSink.h"

namespace logconv {

// Counts up to kMostGroupsCounted different values of the contact lines' seventh fields.
class GroupTally final : public PassSink {
 public:
  void Contact(const ContactSeen& contact) override;
  // The counts into the summary's fields for them.
  void Into(LogSummary& summary) const;

 private:
  // Whether a value not met before is counted: no, and the tally capped, once as many are
  // counted as can be.
  bool CountsANewValue();

  // A different value that is not digits alone: where it stands in texts_, and how often it was met
  // (0: a free slot).
  struct Slot {
    std::size_t hash = 0;
    std::size_t at = 0;
    std::size_t size = 0;
    std::int64_t count = 0;
  };

  std::string_view TextOf(const Slot& slot) const {
    return std::string_view(texts_).substr(slot.at, slot.size);
  }
  void Grow();

  // Open addressing, a power of two in size and at most half full: a serial log has as many
  // values as lines, and a slot holds all a look-up needs but the text.
  std::vector<Slot> slots_;
  DigitGroupCounts digits_;
  Text texts_;
  std::int64_t different_ = 0;
  bool capped_ = false;
  Text first_;
  Text last_;
};

}  // namespace logconv
