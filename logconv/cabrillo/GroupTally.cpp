// The old seventh fields of a log that is checked.
#include "logconv/cabrillo/GroupTally.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace logconv {

// Tallies the groups of contact lines, X-QSO lines left out: digit groups that CountOf takes go to
// digits_, the others to a hash table whose slots point into texts_. Both draw on one limit of
// different values, and Into picks the commonest from both. Grow places each used slot anew by its
// stored hash, so no text is read again.
void GroupTally::Grow() {
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(old.empty() ? 1024 : old.size() * 2, Slot());
  const std::size_t mask = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.count == 0) continue;
    std::size_t at = slot.hash & mask;
    while (slots_[at].count != 0) at = (at + 1) & mask;
    slots_[at] = slot;
  }
}

void GroupTally::Contact(const ContactSeen& contact) {
  if (contact.xQso) return;
  const std::string_view group = SentControlGroupOf(contact.line, contact.fields);
  if (different_ == 0 && !capped_) first_ = group;
  last_ = group;
  if (std::int64_t* count = digits_.CountOf(group)) {
    // A count of 0 is a new value and must pass the limit; refused, it stays 0 and ForEach skips
    // it.
    if (*count != 0 || CountsANewValue()) ++*count;
    return;
  }
  if (slots_.empty()) Grow();
  const std::size_t hash = std::hash<std::string_view>()(group);
  const std::size_t mask = slots_.size() - 1;
  std::size_t at = hash & mask;
  // Ends at a free slot, which a table at most half full has.
  for (; slots_[at].count != 0; at = (at + 1) & mask) {
    Slot& slot = slots_[at];
    if (slot.hash == hash && TextOf(slot) == group) {
      ++slot.count;
      return;
    }
  }
  if (!CountsANewValue()) return;
  slots_[at] = {hash, texts_.size(), group.size(), 1};
  texts_ += group;
  // different_ includes the digit groups, so 1024 slots may double before 513 of them are used.
  if (static_cast<std::size_t>(different_) * 2 > slots_.size()) Grow();
}

bool GroupTally::CountsANewValue() {
  if (different_ == kMostGroupsCounted) {
    capped_ = true;
    return false;
  }
  ++different_;
  return true;
}

void GroupTally::Into(LogSummary& summary) const {
  summary.differentGroups = different_;
  summary.moreGroupsThanCounted = capped_;
  summary.firstGroup = first_;
  summary.lastGroup = last_;
  // Commonest first; among equals, in the order of the text, so that the line is the same on
  // every run.
  constexpr std::size_t kShown = 3;
  std::vector<std::pair<Text, std::int64_t>>& shown = summary.commonestGroups;
  shown.clear();
  const auto offer = [&shown](std::string_view text, std::int64_t count) {
    const auto before = [&](const std::pair<Text, std::int64_t>& one) {
      return count != one.second ? count > one.second : text < one.first;
    };
    // With three held, a newcomer must beat the last; texts are compared only when the counts are
    // equal.
    if (shown.size() == kShown && (count < shown.back().second || !before(shown.back()))) return;
    if (shown.size() == kShown) shown.pop_back();
    shown.insert(std::find_if(shown.begin(), shown.end(), before), {Text(text), count});
  };
  for (const Slot& slot : slots_) {
    if (slot.count != 0) offer(TextOf(slot), slot.count);
  }
  digits_.ForEach(offer);
}

}  // namespace logconv
