// The old seventh fields of a log that is checked.
#include "logconv/cabrillo/GroupTally.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace logconv {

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
  if (slots_.empty()) Grow();
  const std::size_t hash = std::hash<std::string_view>()(group);
  const std::size_t mask = slots_.size() - 1;
  std::size_t at = hash & mask;
  for (; slots_[at].count != 0; at = (at + 1) & mask) {
    Slot& slot = slots_[at];
    if (slot.hash == hash && TextOf(slot) == group) {
      ++slot.count;
      return;
    }
  }
  if (different_ == kMostGroupsCounted) {
    capped_ = true;
    return;
  }
  slots_[at] = {hash, texts_.size(), group.size(), 1};
  texts_ += group;
  ++different_;
  if (static_cast<std::size_t>(different_) * 2 > slots_.size()) Grow();
}

void GroupTally::Into(LogSummary& summary) const {
  summary.differentGroups = different_;
  summary.moreGroupsThanCounted = capped_;
  summary.firstGroup = first_;
  summary.lastGroup = last_;
  std::vector<const Slot*> all;
  all.reserve(static_cast<std::size_t>(different_));
  for (const Slot& slot : slots_) {
    if (slot.count != 0) all.push_back(&slot);
  }
  const std::size_t shown = std::min<std::size_t>(all.size(), 3);
  // Commonest first; among equals, in the order of the text, so that the line is the same on
  // every run.
  std::partial_sort(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(shown), all.end(),
                    [this](const Slot* a, const Slot* b) {
                      return a->count != b->count ? a->count > b->count : TextOf(*a) < TextOf(*b);
                    });
  summary.commonestGroups.clear();
  for (std::size_t i = 0; i < shown; ++i) {
    summary.commonestGroups.emplace_back(Text(TextOf(*all[i])), all[i]->count);
  }
}

}  // namespace logconv
