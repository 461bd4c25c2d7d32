// The serial numbers of a run, series by series.
#include "logconv/rewrite/SerialSource.h"

#include <algorithm>

#include "logconv/base/InOutError.h"
#include "logconv/cabrillo/RefusalText.h"

namespace logconv {

// Gives each contact line the next serial number of the series it belongs to. Earlier takes in
// lines that keep their numbers and remembers just the last one of each series; Next fixes a
// series' start the first time it is asked for a number there, and counts up from it. So Earlier
// has to see a series' unchanged lines before Next first reaches that series. Both find the series
// through SeriesOf, which adds it to series_ when it is first met, and Written reads its ranges
// from there.
SerialSource::SerialSource(SerialSeries kind, std::int64_t first, bool goOn)
    : kind_(kind), first_(first), goOn_(goOn) {}

SerialSource::Series& SerialSource::SeriesOf(const Text& line, const ContactFields& fields,
                                             std::int64_t lineNumber) {
  // The whole log's one series needs no look at the line.
  if (kind_ == SerialSeries::kWholeLog && !series_.empty()) return series_.front();
  // A frequency field met a moment ago skips the search for its band. Only fields that passed the
  // check below are kept, so a hit needs no check of its own.
  if (kind_ == SerialSeries::kPerBand) {
    if (const std::size_t* at = recentBands_.Find(FrequencyOf(line, fields))) return series_[*at];
  }
  const std::optional<std::string_view> name = SeriesNameOf(kind_, line, fields);
  if (!name) {
    if (kind_ == SerialSeries::kPerBand) {
      throw EInOutError(
          kErrorInvalidData,
          LineRefusal(lineNumber, "the frequency \"" + FieldForMessage(FrequencyOf(line, fields)) +
                                      "\", which lies in no band"));
    }
    throw EInOutError(kErrorInvalidData,
                      LineRefusal(lineNumber, "no transmitter ID (one digit) as its last field"));
  }
  const auto found = std::find_if(series_.begin(), series_.end(), [&name](const Series& series) {
    return series.written.name == *name;
  });
  const std::size_t at =
      found != series_.end() ? static_cast<std::size_t>(found - series_.begin()) : NewSeries(*name);
  // The position is kept, not a pointer: a new series can make the vector move its elements. For
  // the same reason the reference returned here holds only until another series is added.
  if (kind_ == SerialSeries::kPerBand) recentBands_.Keep(FrequencyOf(line, fields), at);
  return series_[at];
}

std::size_t SerialSource::NewSeries(std::string_view name) {
  series_.push_back({{Text(name), 0, 0}, std::nullopt, 0, std::nullopt, {}});
  return series_.size() - 1;
}

void SerialSource::Earlier(const Text& line, const ContactFields& fields, std::int64_t lineNumber) {
  if (!goOn_) return;
  Series& series = SeriesOf(line, fields, lineNumber);
  const std::string_view group = SentControlGroupOf(line, fields);
  series.earlierLine = lineNumber;
  // Each earlier line replaces what the one before it left, so a group that is no number also
  // wipes out a good number from further up. It is refused only in Next, if the series is to go on
  // from it.
  series.earlierNumber = SerialValueOf(group);
  series.earlierGroup = series.earlierNumber ? Text() : FieldForMessage(group);
}

const Text& SerialSource::Next(const Text& line, const ContactFields& fields,
                               std::int64_t lineNumber) {
  Series& series = SeriesOf(line, fields, lineNumber);
  if (!series.numbers) {
    std::int64_t first = first_;
    if (series.earlierLine != 0) {
      if (!series.earlierNumber) {
        throw EInOutError(kErrorInvalidData,
                          LineRefusal(series.earlierLine,
                                      "\"" + series.earlierGroup +
                                          "\" for its serial number, no number for the series "
                                          "to go on from"));
      }
      first = *series.earlierNumber + 1;
    }
    series.numbers.emplace(first);
    series.written.first = first;
    // One below the start, because the count is raised before it is used: after an earlier 41,
    // first is 42, last is set to 41, and this call makes it 42.
    series.written.last = first - 1;
  }
  lastGiven_ = ++series.written.last;
  return series.numbers->Next();
}

std::vector<SeriesRange> SerialSource::Written() const {
  std::vector<SeriesRange> written;
  for (const Series& series : series_) {
    // A series met only by Earlier has no numbers and is left out.
    if (series.numbers) written.push_back(series.written);
  }
  return written;
}

}  // namespace logconv
