// The serial story of a log in quillbeck-cli's words.
#include "cli/SerialStoryReport.h"

#include <algorithm>
#include <array>
#include <optional>

#include "cli/ReportWords.h"

namespace cli {

namespace {

using logconv::SerialSeries;
using logconv::SeriesBreakKind;
using logconv::SeriesReading;

constexpr const auto& kKinds = logconv::kSerialSeriesKinds;

const char* WhereWords(SerialSeries kind) {
  switch (kind) {
    case SerialSeries::kWholeLog:
      return "over the whole log";
    case SerialSeries::kPerBand:
      return "per band";
    case SerialSeries::kPerTransmitter:
      return "per transmitter";
  }
  return "";
}

// The number every series of the reading begins with; none when they begin differently, and
// then no option keeps them all.
std::optional<std::int64_t> CommonFirst(const SeriesReading& reading) {
  if (reading.series.empty()) return std::nullopt;
  const std::int64_t first = reading.series.front().first;
  for (const logconv::SeriesRange& series : reading.series) {
    if (series.first != first) return std::nullopt;
  }
  return first;
}

// Whether any series of the reading goes on past its first number: series of one number each
// (a zone on one contact per band) show no running at all.
bool AnyRunsOn(const SeriesReading& reading) {
  return std::any_of(reading.series.begin(), reading.series.end(),
                     [](const logconv::SeriesRange& one) { return one.last > one.first; });
}

// The option that asks for a series per band or per transmitter; empty for the whole log's.
std::string PerOption(SerialSeries kind) {
  switch (kind) {
    case SerialSeries::kPerBand:
      return "--per band";
    case SerialSeries::kPerTransmitter:
      return "--per transmitter";
    case SerialSeries::kWholeLog:
      break;
  }
  return "";
}

// "--per band --first 5": what a run needs to keep a reading that runs, or none.
std::optional<std::string> OptionsKeeping(const SeriesReading& reading, SerialSeries kind,
                                          bool withXQso, const CommandLine& line) {
  const std::optional<std::int64_t> first = CommonFirst(reading);
  if (!reading.Runs() || !first || *first < 1 || *first > logconv::kLargestFirstSerial) {
    return std::nullopt;
  }
  if (!AnyRunsOn(reading)) return std::nullopt;
  std::string options;
  const auto add = [&options](const std::string& option) {
    options += (options.empty() ? "" : " ") + option;
  };
  if (kind != line.series && kind != SerialSeries::kWholeLog) add(PerOption(kind));
  if (*first != line.firstSerial)
    add(*first == 1 ? "without --first" : "--first " + std::to_string(*first));
  if (withXQso) add("--x-qso");
  if (kind != line.series && kind == SerialSeries::kWholeLog) {
    options = (options.empty() ? "--serial" : options) + " without --per";
  }
  // The default first number is asked for by giving none.
  if (options.rfind("without", 0) == 0) options = "--serial " + options;
  return options;
}

std::string BreakShown(const logconv::SeriesBreak& at, SeriesBreakKind kind) {
  std::string shown = "line " + std::to_string(at.lineNumber);
  if (!at.when.empty()) shown += " at " + at.when;
  shown += ": ";
  switch (kind) {
    case SeriesBreakKind::kRepeat:
      return shown + at.group + " again";
    case SeriesBreakKind::kNoNumber:
      return shown + "\"" + at.group + "\"";
    case SeriesBreakKind::kRestart:
    case SeriesBreakKind::kGap:
      break;
  }
  const std::optional<std::int64_t> value = logconv::SerialValueOf(at.group);
  return shown + std::to_string(at.before) + " -> " + (value ? std::to_string(*value) : at.group);
}

// "5 restarts (line 28 at 2009-02-14 0007: 6 -> 1; ...), 2 gaps (...)".
std::string BreaksShown(const SeriesReading& reading) {
  constexpr std::array<std::array<const char*, 2>, logconv::kSeriesBreakKinds> kNames{{
      {"restart", "restarts"},
      {"repeated number", "repeated numbers"},
      {"gap", "gaps"},
      {"group that is no number", "groups that are no number"},
  }};
  std::string shown;
  for (std::size_t kind = 0; kind < logconv::kSeriesBreakKinds; ++kind) {
    const std::int64_t count = reading.breaks[kind];
    if (count == 0) continue;
    if (!shown.empty()) shown += ", ";
    shown += Plural(count, kNames[kind][0], kNames[kind][1]) + " (";
    const auto& kept = reading.kept[kind];
    for (std::size_t i = 0; i < kept.size(); ++i) {
      if (i > 0) shown += "; ";
      shown += BreakShown(kept[i], static_cast<SeriesBreakKind>(kind));
    }
    if (count > static_cast<std::int64_t>(kept.size())) shown += "; ...";
    shown += ")";
  }
  return shown;
}

// How the old groups stand in the series the run writes.
std::optional<std::string> HowTheyRun(const SeriesReading& reading, SerialSeries kind) {
  if (!reading.readable) return std::nullopt;
  if (!reading.anyNumber) return "no seventh field holds a serial number";
  if (reading.Runs()) {
    return std::string("the old serials run ") + WhereWords(kind) + ": " +
           SeriesText(reading.series);
  }
  return std::string(WhereWords(kind)) + " the old serials break in " +
         Plural(reading.Breaks(), "place", "places") + ": " + BreaksShown(reading);
}

// The other ways the old groups already run, and the options that keep them so.
std::optional<std::string> WhatKeepsThem(const logconv::SerialStory& story, const CommandLine& line,
                                         std::int64_t xQsoLines) {
  const auto asked = static_cast<std::size_t>(line.series);
  const SeriesReading& own = story.reading[asked];
  std::string ways;
  std::string options;
  const auto add = [&](const SeriesReading& reading, SerialSeries kind, bool withXQso) {
    const std::optional<std::string> keeping = OptionsKeeping(reading, kind, withXQso, line);
    if (!keeping) return;
    // One band or one transmitter over the whole log is the whole log's series once more.
    const auto& readings = withXQso ? story.readingWithXQso : story.reading;
    if (kind != SerialSeries::kWholeLog && reading.series.size() == 1 &&
        readings[static_cast<std::size_t>(SerialSeries::kWholeLog)].Runs()) {
      return;
    }
    if (!ways.empty()) {
      ways += " and ";
      options += " or ";
    }
    ways += std::string(withXQso ? "with the X-QSO lines " : "") + WhereWords(kind) + " (" +
            SeriesText(reading.series) + ")";
    options += *keeping;
  };
  if (own.Runs()) {
    const std::optional<std::string> keeping = OptionsKeeping(own, line.series, false, line);
    if (!keeping || keeping->empty()) return std::nullopt;
    return *keeping + " keeps them so";
  }
  for (const SerialSeries kind : kKinds) {
    if (kind != line.series) add(story.reading[static_cast<std::size_t>(kind)], kind, false);
  }
  // A run that leaves the X-QSO lines as they are may find them holding the missing numbers.
  if (!line.xQso && xQsoLines > 0) {
    for (const SerialSeries kind : kKinds) {
      const auto at = static_cast<std::size_t>(kind);
      if (!story.reading[at].Runs()) add(story.readingWithXQso[at], kind, true);
    }
  }
  if (ways.empty()) return std::nullopt;
  return "they run " + ways + ": " + options + " keeps them so";
}

// "--per band", "--serial without --per --x-qso": what asks a run for a reading of this kind.
std::string OptionsAsking(SerialSeries kind, bool withXQso, const CommandLine& line) {
  std::string options;
  if (kind != line.series) {
    options = kind == SerialSeries::kWholeLog ? "--serial without --per" : PerOption(kind);
  }
  if (withXQso) options += std::string(options.empty() ? "" : " ") + "--x-qso";
  return options;
}

// The run as the command line asks for it, as an operator would tell it apart.
std::string RunAskedFor(const CommandLine& line) {
  const bool plain = line.series == SerialSeries::kWholeLog && !line.xQso &&
                     line.firstSerial == 1 && line.fromLine <= 1;
  return plain ? "the plain --serial" : "the one asked for";
}

// The other reading with the fewest breaks, where none runs: its breaks, and what a run with
// its option would change against the run asked for. An operator sees that the log's own
// numbers hold together but for a few places, and what each run would cost.
std::optional<std::string> BestOtherReading(const logconv::SerialStory& story,
                                            const CommandLine& line, std::int64_t xQsoLines) {
  const SeriesReading& own = story.reading[static_cast<std::size_t>(line.series)];
  if (!own.readable || own.Runs()) return std::nullopt;
  const SeriesReading* best = nullptr;
  std::string bestOptions;
  std::string bestWhere;
  const auto weigh = [&](const SeriesReading& reading, SerialSeries kind, bool withXQso) {
    if (!reading.readable || !reading.anyNumber || reading.Breaks() >= own.Breaks() ||
        reading.changed >= own.changed) {
      return;
    }
    if (!AnyRunsOn(reading)) return;
    if (best && (reading.Breaks() > best->Breaks() ||
                 (reading.Breaks() == best->Breaks() && reading.changed >= best->changed))) {
      return;
    }
    best = &reading;
    bestOptions = OptionsAsking(kind, withXQso, line);
    bestWhere = std::string(WhereWords(kind)) + (withXQso ? " with the X-QSO lines" : "");
  };
  for (const SerialSeries kind : kKinds) {
    if (kind != line.series) weigh(story.reading[static_cast<std::size_t>(kind)], kind, false);
  }
  if (!line.xQso && xQsoLines > 0) {
    for (const SerialSeries kind : kKinds) {
      weigh(story.readingWithXQso[static_cast<std::size_t>(kind)], kind, true);
    }
  }
  if (!best) return std::nullopt;
  return bestWhere + " they run but for " + BreaksShown(*best) + "; a run with " + bestOptions +
         " would change " + std::to_string(best->changed) + " of " +
         Plural(best->written, "serial", "serials") + ", " + RunAskedFor(line) + " " +
         std::to_string(own.changed);
}

// A numbering that began again once, and only in the log: --from puts the rest right.
std::optional<std::string> OneRestart(const SeriesReading& reading, const CommandLine& line) {
  const auto restart = static_cast<std::size_t>(SeriesBreakKind::kRestart);
  if (line.fromLine > 1 || reading.Breaks() != 1 || reading.breaks[restart] != 1) {
    return std::nullopt;
  }
  const logconv::SeriesBreak& at = reading.kept[restart].front();
  const std::string from = std::to_string(at.lineNumber);
  return "if only the log began again at line " + from + " and the numbers sent went on, --from " +
         from + " goes on from " + std::to_string(at.before + 1) + " there";
}

std::string WhatARunChanges(const logconv::SerialStory& story) {
  const std::string written = story.written == 1 ? "the one serial it writes"
                              : story.written == 2
                                  ? "both serials it writes"
                                  : "all " + std::to_string(story.written) + " serials it writes";
  if (story.changed == 0 && story.respaced == 0) {
    return "a run would keep " + written + (story.written == 1 ? " as it is" : " as they are");
  }
  if (story.changed == 0) {
    return "a run would keep the numbers of " + written + ", and " +
           Plural(story.respaced, "line changes its", "lines change their") +
           " spacing (the group is written in five columns)";
  }
  std::string changes = "a run would change " +
                        (story.changed == story.written
                             ? written
                             : std::to_string(story.changed) + " of the " +
                                   Plural(story.written, "serial", "serials") + " it writes") +
                        ": ";
  for (std::size_t i = 0; i < story.changes.size(); ++i) {
    const logconv::SerialChange& change = story.changes[i];
    if (i > 0) changes += ", ";
    changes +=
        "line " + std::to_string(change.lineNumber) + ": " + change.old + " -> " + change.now;
  }
  if (story.changed > static_cast<std::int64_t>(story.changes.size())) changes += ", ...";
  return changes;
}

}  // namespace

std::string SeriesText(const std::vector<logconv::SeriesRange>& series) {
  std::string text;
  for (const logconv::SeriesRange& one : series) {
    if (!text.empty()) text += ", ";
    if (!one.name.empty())
      text += (one.name.size() == 1 ? "transmitter " + one.name : one.name) + " ";
    text += std::to_string(one.first);
    if (one.last != one.first) text += " to " + std::to_string(one.last);
  }
  return text;
}

std::vector<std::string> SerialStoryLines(const logconv::SerialStory& story,
                                          const CommandLine& line, std::int64_t xQsoLines) {
  std::vector<std::string> lines;
  const SeriesReading& own = story.reading[static_cast<std::size_t>(line.series)];
  std::optional<std::string> otherReading = WhatKeepsThem(story, line, xQsoLines);
  if (!otherReading) otherReading = BestOtherReading(story, line, xQsoLines);
  // A restart may be where another series begins (a second band, a second transmitter) or a
  // logger that began again: the header's transmitters say which to weigh first. One
  // transmitter sends one series; a station of more keeps one per band or per transmitter.
  const std::optional<std::string> restart = OneRestart(own, line);
  const bool restartFirst = story.transmitters == logconv::StationTransmitters::kOne;
  for (const std::optional<std::string>& said :
       {HowTheyRun(own, line.series), restartFirst ? restart : otherReading,
        restartFirst ? otherReading : restart}) {
    if (said) lines.push_back(*said);
  }
  lines.push_back(WhatARunChanges(story));
  return lines;
}

}  // namespace cli
