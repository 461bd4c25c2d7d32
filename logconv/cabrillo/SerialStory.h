// The serial story of a log: how its old seventh fields run as serial numbers (over the log,
// per band, per transmitter ID), where each series breaks, and which numbers a run would
// change. Read by a check, to tell a log that is right from one that needs a run.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "logconv/base/Text.h"
#include "logconv/cabrillo/PassSink.h"
#include "logconv/cabrillo/RecentFields.h"
#include "logconv/cabrillo/SerialSeries.h"
#include "logconv/cabrillo/StationCategory.h"

namespace logconv {

// How a number breaks its series, against the one before it in that series.
enum class SeriesBreakKind {
  kRestart,   // lower than the one before: the numbering began again
  kRepeat,    // the same as the one before
  kGap,       // more than one above the one before
  kNoNumber,  // a group that is no number at all
};
inline constexpr std::size_t kSeriesBreakKinds = 4;
// How many breaks of each kind a story keeps, with their lines.
inline constexpr std::size_t kBreaksKept = 3;

struct SeriesBreak {
  std::int64_t lineNumber = 0;
  // The line's date and time fields ("2009-02-14 0007"); empty for a line without them.
  Text when;
  // The number before it in its series (0 for none).
  std::int64_t before = 0;
  // The group as it stands, as a message shows it.
  Text group;
  bool operator==(const SeriesBreak&) const = default;
};

// The old groups read as series of one kind.
struct SeriesReading {
  // Whether every line belongs to a series of this kind (a band, a transmitter ID).
  bool readable = true;
  // Whether any group holds a number.
  bool anyNumber = false;
  std::array<std::int64_t, kSeriesBreakKinds> breaks{};
  // The first kBreaksKept of each kind.
  std::array<std::vector<SeriesBreak>, kSeriesBreakKinds> kept;
  // Each series' first and last number as they stand, in the order the log reaches them.
  std::vector<SeriesRange> series;
  // What a run that numbered these lines as series of this kind would do: the serials it
  // would write, and how many of them would change a line's number.
  std::int64_t written = 0;
  std::int64_t changed = 0;

  // Each series runs by one from its first number to its last, with nothing else in it.
  bool Runs() const;
  std::int64_t Breaks() const;
};

// A number a run would change: "line 28: 1 -> 7".
struct SerialChange {
  std::int64_t lineNumber = 0;
  Text old;
  Text now;
  bool operator==(const SerialChange&) const = default;
};

inline constexpr std::size_t kChangesKept = 3;

// What the check's run would write, for a story that weighs the other series against it.
struct StoryRun {
  bool numberXQsoLines = false;
  std::int64_t firstSerial = 1;
  std::int64_t fromLine = 1;
  bool seriesGoesOn = false;
};

struct SerialStory {
  // By SerialSeries: the lines the run numbers (the X-QSO lines among them only when it numbers
  // them), read as one series, per band, per transmitter.
  std::array<SeriesReading, 3> reading;
  // The same with every X-QSO line in its place, for a run that leaves them as they are.
  std::array<SeriesReading, 3> readingWithXQso;
  // The serials the run would write, how many of them change a line's number, and the first
  // of those.
  std::int64_t written = 0;
  std::int64_t changed = 0;
  // Of those it keeps the number of, the lines whose bytes change all the same: the group is
  // written in five columns, so "001" and "1" come out as "    1".
  std::int64_t respaced = 0;
  std::vector<SerialChange> changes;
  StationTransmitters transmitters = StationTransmitters::kUnsaid;
};

// Reads the story from the first pass of a serial check, whose run is as given.
class SerialStoryTally final : public PassSink {
 public:
  explicit SerialStoryTally(const StoryRun& run);
  // Its trackers point into its own story.
  SerialStoryTally(const SerialStoryTally&) = delete;
  SerialStoryTally& operator=(const SerialStoryTally&) = delete;
  void Contact(const ContactSeen& contact) override;
  void Line(const Text& line) override;
  SerialStory Story() const;

 private:
  // A line's series of one kind, by the number the tally gives each series as the log reaches
  // it: both readings of a kind find the line's series by it, without a look at names.
  static constexpr std::size_t kNoSeries = static_cast<std::size_t>(-1);
  // A group that is no number, as the trackers take it: a plain integer, which a call is given
  // in a register, where an optional of 16 bytes went through memory and stalled its reading.
  static constexpr std::int64_t kNoNumber = -1;

  // Where each series of one reading stands.
  struct Tracker {
    // Per series, in the order of reading->series.
    struct Series {
      // The number the next one should follow; none before the series' first number.
      std::optional<std::int64_t> last;
      bool numbered = false;
      // The number the run would write next; none before the series' first written line.
      std::optional<std::int64_t> next;
      // The number of its last line before the first one written, for a series that goes on.
      std::optional<std::int64_t> lastKept;
    };
    SeriesReading* reading = nullptr;
    const StoryRun* run = nullptr;
    std::vector<Series> series;
    // By the tally's number of a series, where it stands in series; kNoSeries before the
    // reading meets it.
    std::vector<std::size_t> at;
    // The line's group, as a number or kNoNumber, into the series the tally numbers id (kNoSeries
    // for a line in no series of the kind), whose name is names[id].
    void Take(std::size_t id, const std::vector<Text>& names, std::int64_t number,
              const ContactSeen& seen, std::string_view group);
    // The number a run of this kind would give the line, against the one it holds.
    void Write(Series& state, std::int64_t number, const ContactSeen& seen);
  };

  // The tally's number of the line's series of the kind at index kind of kSerialSeriesKinds.
  std::size_t SeriesIdOf(std::size_t kind, const ContactSeen& contact);
  std::size_t BandIdOf(std::size_t kind, std::string_view field);
  std::size_t NewSeries(std::size_t kind, std::string_view name);

  StoryRun run_;
  // Each kind's series names by their numbers.
  std::array<std::vector<Text>, 3> names_;
  // The series numbers of the last two frequency fields met.
  RecentFields<std::size_t> recentBands_;
  // By the digit of a transmitter ID.
  std::array<std::size_t, 10> transmitterIds_;
  // The header is read up to the first contact line.
  bool inHeader_ = true;
  StationCategory category_;
  SerialStory story_;
  std::array<Tracker, 3> trackers_;
  // Read apart only from the first X-QSO line left as it is: until then both readings are
  // the same, and most logs have none.
  std::array<Tracker, 3> trackersWithXQso_;
  bool xQsoApart_ = false;
};

}  // namespace logconv
