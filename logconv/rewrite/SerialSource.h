// The serial numbers of a run: one series over the log, or one per band or per transmitter
// ID, each from the first number or going on from the log's own numbers before a given line.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "logconv/base/Text.h"
#include "logconv/cabrillo/QsoLine.h"
#include "logconv/cabrillo/RecentFields.h"
#include "logconv/cabrillo/SerialSeries.h"

namespace logconv {

class SerialSource {
 public:
  // goOn: each series goes on from the number of its last line before the first line the run
  // changes; a series without such a line, or every series without goOn, begins at first.
  SerialSource(SerialSeries kind, std::int64_t first, bool goOn);

  // A line before the first one the run changes, which keeps its number.
  void Earlier(const Text& line, const ContactFields& fields, std::int64_t lineNumber);
  // The next number of the line's series. Refuses (13) a line that belongs to no series, and
  // a series that is to go on from a group that is no number.
  const Text& Next(const Text& line, const ContactFields& fields, std::int64_t lineNumber);
  // The number the last call of Next gave.
  std::int64_t LastGiven() const { return lastGiven_; }

  // The numbers written: each series that was given any, in the order the log reached them.
  std::vector<SeriesRange> Written() const;

 private:
  struct Series {
    // Its name, and the numbers written so far (none before its first line to change).
    SeriesRange written;
    std::optional<SerialNumberText> numbers;
    // The last line of the series before the first one changed; 0 for none.
    std::int64_t earlierLine = 0;
    std::optional<std::int64_t> earlierNumber;
    Text earlierGroup;
  };

  Series& SeriesOf(const Text& line, const ContactFields& fields, std::int64_t lineNumber);
  // Makes the series named name; answers where it stands in series_.
  std::size_t NewSeries(std::string_view name);

  SerialSeries kind_;
  std::int64_t first_;
  bool goOn_;
  std::vector<Series> series_;
  // For a series per band: where the series of the last two frequency fields met stand.
  RecentFields<std::size_t> recentBands_;
  std::int64_t lastGiven_ = 0;
};

}  // namespace logconv
