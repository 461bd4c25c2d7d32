// The serial story of a log, read line by line from the first pass.
#include "logconv/cabrillo/SerialStory.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <utility>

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

// A series' name ("20m", "1") against a line's: a few bytes, compared here rather than by a
// call to the library's memcmp six times a line.
bool SameName(const Text& kept, std::string_view name) {
  if (kept.size() != name.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (kept[i] != name[i]) return false;
  }
  return true;
}

// A number written by the run, right-aligned in its columns.
std::optional<std::int64_t> WrittenValueOf(const Text& group) {
  const std::size_t digits = group.find_first_not_of(' ');
  return digits == Text::npos ? std::nullopt
                              : SerialValueOf(std::string_view(group).substr(digits));
}

}  // namespace

SerialStoryTally::SerialStoryTally(const StoryRun& run) : run_(run) {
  for (std::size_t i = 0; i < kKinds.size(); ++i) {
    trackers_[i].reading = &story_.reading[i];
    trackersWithXQso_[i].reading = &story_.readingWithXQso[i];
    trackers_[i].run = &run_;
    trackersWithXQso_[i].run = &run_;
  }
}

void SerialStoryTally::Tracker::Write(Series& state, std::optional<std::int64_t> number,
                                      const ContactSeen& seen) {
  if (seen.lineNumber < run->fromLine) {
    if (number) state.lastKept = number;
    return;
  }
  if (!state.next) {
    state.next = run->seriesGoesOn && state.lastKept ? *state.lastKept + 1 : run->firstSerial;
  }
  ++reading->written;
  if (number != state.next) ++reading->changed;
  ++*state.next;
}

void SerialStoryTally::Tracker::Take(std::optional<std::string_view> name,
                                     std::optional<std::int64_t> number, const ContactSeen& seen,
                                     std::string_view group) {
  if (!name) {
    reading->readable = false;
    return;
  }
  std::vector<SeriesRange>& ranges = reading->series;
  // Lines of one series mostly follow each other, or take turns with one other (two bands, two
  // transmitters of a multi-two station): the last two series are looked at before the rest.
  const auto named = [&](std::size_t at) {
    return at < ranges.size() && SameName(ranges[at].name, *name);
  };
  if (!named(lastAt)) {
    if (named(beforeAt)) {
      std::swap(lastAt, beforeAt);
    } else {
      const auto found =
          std::find_if(ranges.begin(), ranges.end(),
                       [&name](const SeriesRange& one) { return one.name == *name; });
      beforeAt = lastAt;
      lastAt = static_cast<std::size_t>(found - ranges.begin());
      if (found == ranges.end()) {
        ranges.push_back({Text(*name), 0, 0});
        series.emplace_back();
      }
    }
  }
  const std::size_t at = lastAt;
  Series& state = series[at];
  Write(state, number, seen);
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
  inHeader_ = false;
  const bool inTheRunsSeries = !contact.xQso || run_.numberXQsoLines;
  if (!inTheRunsSeries && !xQsoApart_) {
    // The reading with the X-QSO lines parts from the run's here.
    story_.readingWithXQso = story_.reading;
    for (std::size_t i = 0; i < kKinds.size(); ++i) {
      trackersWithXQso_[i].series = trackers_[i].series;
      trackersWithXQso_[i].lastAt = trackers_[i].lastAt;
      trackersWithXQso_[i].beforeAt = trackers_[i].beforeAt;
    }
    xQsoApart_ = true;
  }
  for (std::size_t i = 0; i < kKinds.size(); ++i) {
    const auto name = kKinds[i] == SerialSeries::kPerBand
                          ? recentBands_.BandOf(FrequencyOf(contact.line, contact.fields))
                          : SeriesNameOf(kKinds[i], contact.line, contact.fields);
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

std::optional<std::string_view> SerialStoryTally::RecentBands::BandOf(std::string_view field) {
  for (const Seen& one : seen) {
    if (one.known && SameName(one.field, field)) return one.band;
  }
  Seen& replaced = seen[next];
  next = (next + 1) % seen.size();
  replaced = {Text(field), BandOfFrequency(field), true};
  return replaced.band;
}

void SerialStoryTally::Line(const Text& line) {
  if (inHeader_) category_.HeaderLine(line);
}

SerialStory SerialStoryTally::Story() const {
  SerialStory story = story_;
  if (!xQsoApart_) story.readingWithXQso = story.reading;
  story.transmitters = category_.Transmitters();
  return story;
}

}  // namespace logconv
