// What the first pass found in a log, whether it rewrote the log or only read it: the counts, the
// old groups' tally and the serial story that a report tells.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "logconv/base/Text.h"
#include "logconv/cabrillo/SerialSeries.h"
#include "logconv/cabrillo/SerialStory.h"

namespace logconv {

// What the first pass found in a log: what its rewrite did, or would do.
struct LogSummary {
  std::int64_t contactLines = 0;
  // "X-QSO:" lines, counted whether or not they were given a group.
  std::int64_t xQsoLines = 0;
  // The time text of the first line that an earlier run of Quillbeck wrote into the log (its
  // "SOAPBOX:" line, in either case); empty when no run had rewritten it.
  Text earlierRun;
  // The lines that got a new group (all the contact lines, unless only those from a line on
  // were asked for; the X-QSO lines among them when they are numbered).
  std::int64_t groupsWritten = 0;
  // The serial numbers written, for the serial mode (0 and 0 when there were none).
  std::int64_t firstSerial = 0;
  std::int64_t lastSerial = 0;
  // For a series per band or per transmitter: each series written ("20m", "1"), in the order
  // the log first reaches them.
  std::vector<SeriesRange> seriesWritten;
  // What the seventh fields held before, counted for a check only: how many different values
  // (up to kMostGroupsCounted), the commonest with their counts, commonest first (at most
  // three), and the first and the last as they stood.
  std::int64_t differentGroups = 0;
  bool moreGroupsThanCounted = false;
  std::vector<std::pair<Text, std::int64_t>> commonestGroups;
  Text firstGroup;
  Text lastGroup;
  // For a check in the serial mode: how the old groups run as serial numbers.
  std::optional<SerialStory> story;
};

inline constexpr std::int64_t kMostGroupsCounted = 100000;

}  // namespace logconv
