// The serial story of a log, read line by line from the first pass.
#include "logconv/cabrillo/SerialStory.h"

#include <algorithm>
#include <numeric>
#include <string>

#include "logconv/cabrillo/RefusalText.h"

namespace logconv {

bool SeriesReading::Runs() const {
  return readable && anyNumber && Breaks() == 0;
}

std::int64_t SeriesReading::Breaks() const {
  return std::accumulate(breaks.begin(), breaks.end(), std::int64_t{0});
}

namespace {

constexpr const auto& kKinds = kSerialSeriesKinds;

// "2009-02-14 0007": the date and time fields, where the operator looks up the contact.
Text WhenOf(const ContactSeen& contact) {
  const ContactFields& fields = contact.fields;
  if (fields.count < 4) return {};
  const std::string_view line(contact.line);
  return FieldForMessage(line.substr(fields.begin[2], fields.end[2] - fields.begin[2])) + " " +
         FieldForMessage(line.substr(fields.begin[3], fields.end[3] - fields.begin[3]));
}

// A number written by the run, right-aligned in its columns.
std::optional<std::int64_t> WrittenValueOf(const Text& group) {
  const std::size_t digits = group.find_first_not_of(' ');
  return digits == Text::npos ? std::nullopt
                              : SerialValueOf(std::string_view(group).substr(digits));
}

}  // namespace

SerialStoryTally::SerialStoryTally(bool numberXQsoLines) : numberXQsoLines_(numberXQsoLines) {
  for (std::size_t i = 0; i < kKinds.size(); ++i) {
    trackers_[i].reading = &story_.reading[i];
    trackersWithXQso_[i].reading = &story_.readingWithXQso[i];
  }
}

void SerialStoryTally::Tracker::Take(std::optional<std::string_view> name,
                                     std::optional<std::int64_t> number, const ContactSeen& seen,
                                     std::string_view group) {
  if (!name) {
    reading->readable = false;
    return;
  }
  std::vector<SeriesRange>& ranges = reading->series;
  // Lines of one series mostly follow each other.
  if (lastAt >= ranges.size() || ranges[lastAt].name != *name) {
    const auto found = std::find_if(ranges.begin(), ranges.end(),
                                    [&name](const SeriesRange& one) { return one.name == *name; });
    lastAt = static_cast<std::size_t>(found - ranges.begin());
    if (found == ranges.end()) {
      ranges.push_back({Text(*name), 0, 0});
      series.emplace_back();
    }
  }
  const std::size_t at = lastAt;
  Series& state = series[at];
  const auto note = [&](SeriesBreakKind kind) {
    const auto index = static_cast<std::size_t>(kind);
    ++reading->breaks[index];
    if (reading->kept[index].size() < kBreaksKept) {
      reading->kept[index].push_back(
          {seen.lineNumber, WhenOf(seen), state.last.value_or(0), FieldForMessage(group)});
    }
  };
  if (!number) {
    note(SeriesBreakKind::kNoNumber);
    // It most likely stood for the next number: the one after it is read against that.
    if (state.last) ++*state.last;
    return;
  }
  reading->anyNumber = true;
  if (!state.numbered) {
    ranges[at].first = *number;
    state.numbered = true;
  }
  if (state.last) {
    if (*number < *state.last) note(SeriesBreakKind::kRestart);
    if (*number == *state.last) note(SeriesBreakKind::kRepeat);
    if (*number > *state.last + 1) note(SeriesBreakKind::kGap);
  }
  ranges[at].last = *number;
  state.last = number;
}

void SerialStoryTally::Contact(const ContactSeen& contact) {
  const std::string_view group = SentControlGroupOf(contact.line, contact.fields);
  const std::optional<std::int64_t> number = SerialValueOf(group);
  const bool inTheRunsSeries = !contact.xQso || numberXQsoLines_;
  if (!inTheRunsSeries && !xQsoApart_) {
    // The reading with the X-QSO lines parts from the run's here.
    story_.readingWithXQso = story_.reading;
    for (std::size_t i = 0; i < kKinds.size(); ++i) {
      trackersWithXQso_[i].series = trackers_[i].series;
      trackersWithXQso_[i].lastAt = trackers_[i].lastAt;
    }
    xQsoApart_ = true;
  }
  for (std::size_t i = 0; i < kKinds.size(); ++i) {
    const auto name = SeriesNameOf(kKinds[i], contact.line, contact.fields);
    if (inTheRunsSeries) trackers_[i].Take(name, number, contact, group);
    if (xQsoApart_) trackersWithXQso_[i].Take(name, number, contact, group);
  }
  if (!contact.newGroup) return;
  ++story_.written;
  const std::optional<std::int64_t> now = WrittenValueOf(*contact.newGroup);
  if (now == number) {
    if (*contact.newGroup != group) ++story_.respaced;
    return;
  }
  ++story_.changed;
  if (story_.changes.size() < kChangesKept) {
    // Numbers on both sides where they are numbers: "0013 -> 5" would read as text.
    story_.changes.push_back({contact.lineNumber,
                              number ? std::to_string(*number) : FieldForMessage(group),
                              now ? std::to_string(*now) : FieldForMessage(*contact.newGroup)});
  }
}

SerialStory SerialStoryTally::Story() const {
  SerialStory story = story_;
  if (!xQsoApart_) story.readingWithXQso = story.reading;
  return story;
}

}  // namespace logconv
