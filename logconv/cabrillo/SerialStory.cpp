// The serial story of a log, read line by line from the first pass.
#include "logconv/cabrillo/SerialStory.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <utility>

#include "logconv/cabrillo/RefusalText.h"

namespace logconv {

// Files the sent serial of contact lines, in log order, into series of three kinds (whole log,
// band, transmitter ID), and counts what a run would write. Contact reads the group as a number,
// gets a series id for each kind, and hands both to that kind's tracker, which updates its reading
// in story_. A second set of trackers, with X-QSO lines included, starts as a copy of the first
// once the run leaves such a line alone. Order matters, since a number is judged by the one before
// it in its series.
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
  // Date and time are the third and fourth fields, so a shorter line has none to show.
  if (fields.count < 4) return {};
  const std::string_view line(contact.line);
  return FieldForMessage(line.substr(fields.begin[2], fields.end[2] - fields.begin[2])) + " " +
         FieldForMessage(line.substr(fields.begin[3], fields.end[3] - fields.begin[3]));
}

}  // namespace

SerialStoryTally::SerialStoryTally(const StoryRun& run) : run_(run) {
  transmitterIds_.fill(kNoSeries);
  static_assert(kKinds[0] == SerialSeries::kWholeLog);
  names_[0].emplace_back();  // the whole log's one series, unnamed
  for (std::size_t i = 0; i < kKinds.size(); ++i) {
    trackers_[i].reading = &story_.reading[i];
    trackersWithXQso_[i].reading = &story_.readingWithXQso[i];
    trackers_[i].run = &run_;
    trackersWithXQso_[i].run = &run_;
  }
}

// Plays the run on one series. If it goes on from a last kept number of 41, the first written line
// gets 42: a line holding 42 is unchanged, one holding 40 counts as changed, and the next expected
// is 43 either way.
void SerialStoryTally::Tracker::Write(Series& state, std::int64_t number, const ContactSeen& seen) {
  if (seen.lineNumber < run->fromLine) {
    if (number != kNoNumber) state.lastKept = number;
    return;
  }
  if (!state.next) {
    state.next = run->seriesGoesOn && state.lastKept ? *state.lastKept + 1 : run->firstSerial;
  }
  ++reading->written;
  if (number != *state.next) ++reading->changed;
  ++*state.next;
}

void SerialStoryTally::Tracker::Take(std::size_t id, const std::vector<Text>& names,
                                     std::int64_t number, const ContactSeen& seen,
                                     std::string_view group) {
  // One line without a series makes the whole kind unreadable for good, and the line enters none
  // of its counts.
  if (id == kNoSeries) {
    reading->readable = false;
    return;
  }
  std::vector<SeriesRange>& ranges = reading->series;
  // Ids are shared by both readings, positions are not: if an X-QSO line alone opened id 2, the
  // run's reading may hold id 3 at position 2.
  if (id >= at.size()) at.resize(id + 1, kNoSeries);
  if (at[id] == kNoSeries) {
    at[id] = ranges.size();
    ranges.push_back({names[id], 0, 0});
    series.emplace_back();
  }
  // Taken only after the emplace_back above, which may move the elements of series.
  const std::size_t index = at[id];
  Series& state = series[index];
  Write(state, number, seen);
  const auto note = [&](SeriesBreakKind kind) {
    const auto index = static_cast<std::size_t>(kind);
    ++reading->breaks[index];
    if (reading->kept[index].size() < kBreaksKept) {
      reading->kept[index].push_back(
          {seen.lineNumber, WhenOf(seen), state.last.value_or(0), FieldForMessage(group)});
    }
  };
  // After 5, a group without a number moves last to 6, so a following 7 is no gap; the range's own
  // last stays 5.
  if (number == kNoNumber) {
    note(SeriesBreakKind::kNoNumber);
    // It most likely stood for the next number: the one after it is read against that.
    if (state.last) ++*state.last;
    return;
  }
  reading->anyNumber = true;
  if (!state.numbered) {
    ranges[index].first = number;
    state.numbered = true;
  }
  // In 1, 2, 5, 5, 3, 4 the breaks are a gap, a repeat and a restart; 4 is none, because last
  // follows every number, even one that broke the series.
  if (state.last) {
    if (number < *state.last) note(SeriesBreakKind::kRestart);
    if (number == *state.last) note(SeriesBreakKind::kRepeat);
    if (number > *state.last + 1) note(SeriesBreakKind::kGap);
  }
  ranges[index].last = number;
  state.last = number;
}

void SerialStoryTally::Contact(const ContactSeen& contact) {
  const std::string_view group = SentControlGroupOf(contact.line, contact.fields);
  const std::optional<std::int64_t> number = SerialValueOf(group);
  const std::int64_t numberOrNone = number.value_or(kNoNumber);
  inHeader_ = false;
  const bool inTheRunsSeries = !contact.xQso || run_.numberXQsoLines;
  if (!inTheRunsSeries && !xQsoApart_) {
    // The reading with the X-QSO lines parts from the run's here.
    story_.readingWithXQso = story_.reading;
    // Only series and at are copied: the reading pointers must stay on readingWithXQso.
    for (std::size_t i = 0; i < kKinds.size(); ++i) {
      trackersWithXQso_[i].series = trackers_[i].series;
      trackersWithXQso_[i].at = trackers_[i].at;
    }
    xQsoApart_ = true;
  }
  for (std::size_t i = 0; i < kKinds.size(); ++i) {
    const std::size_t id = SeriesIdOf(i, contact);
    if (inTheRunsSeries) trackers_[i].Take(id, names_[i], numberOrNone, contact, group);
    if (xQsoApart_) trackersWithXQso_[i].Take(id, names_[i], numberOrNone, contact, group);
  }
  if (!contact.newGroup) return;
  ++story_.written;
  const std::int64_t now = contact.newSerial;
  // An empty number equals no serial, so a group that is no number counts as changed.
  if (now == number) {
    if (*contact.newGroup != group) ++story_.respaced;
    return;
  }
  ++story_.changed;
  if (story_.changes.size() < kChangesKept) {
    // Numbers on both sides where they are numbers: "0013 -> 5" would read as text.
    story_.changes.push_back({contact.lineNumber,
                              number ? std::to_string(*number) : FieldForMessage(group),
                              std::to_string(now)});
  }
}

std::size_t SerialStoryTally::SeriesIdOf(std::size_t kind, const ContactSeen& contact) {
  switch (kKinds[kind]) {
    case SerialSeries::kWholeLog:
      return 0;
    case SerialSeries::kPerBand:
      return BandIdOf(kind, FrequencyOf(contact.line, contact.fields));
    case SerialSeries::kPerTransmitter: {
      const auto name = SeriesNameOf(SerialSeries::kPerTransmitter, contact.line, contact.fields);
      if (!name) return kNoSeries;
      // The ID is a single digit, checked when it was found, so the index stays within 0 to 9.
      std::size_t& id = transmitterIds_[static_cast<std::size_t>((*name)[0] - '0')];
      if (id == kNoSeries) id = NewSeries(kind, *name);
      return id;
    }
  }
  return kNoSeries;
}

// Fields such as "14025" and "14030" reach one id through the band's name. A field in no band is
// remembered too, as kNoSeries.
std::size_t SerialStoryTally::BandIdOf(std::size_t kind, std::string_view field) {
  if (const std::size_t* known = recentBands_.Find(field)) return *known;
  std::size_t id = kNoSeries;
  if (const auto band = BandOfFrequency(field)) {
    const std::vector<Text>& bands = names_[kind];
    const auto found = std::find(bands.begin(), bands.end(), *band);
    id = found != bands.end() ? static_cast<std::size_t>(found - bands.begin())
                              : NewSeries(kind, *band);
  }
  return recentBands_.Keep(field, id);
}

// An id is a position in names_[kind], so names are only ever appended.
std::size_t SerialStoryTally::NewSeries(std::size_t kind, std::string_view name) {
  names_[kind].emplace_back(name);
  return names_[kind].size() - 1;
}

void SerialStoryTally::Line(const Text& line) {
  if (inHeader_) category_.HeaderLine(line);
}

// Works on a copy, so story_ stays as the trackers left it.
SerialStory SerialStoryTally::Story() const {
  SerialStory story = story_;
  if (!xQsoApart_) story.readingWithXQso = story.reading;
  story.transmitters = category_.Transmitters();
  return story;
}

}  // namespace logconv
