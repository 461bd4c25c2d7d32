// Contact lines: telling them apart, and putting a new sent control group into one.
#pragma once

#include <cstdint>

#include "logconv/Text.h"

namespace logconv {

// What replaces the sent control group of every contact line.
enum class ControlGroupMode {
  cgSerialNumber,  // a running serial number, 1 for the first contact line of a run
  cgOther,         // one fixed text
};

// Whether the line begins with exactly "QSO:" (case counts).
bool IsQsoLine(const Text& line);

// The number right-aligned in five characters; a longer number is written whole.
Text FormatSerialNumber(std::int64_t serial);

// Whether a contact line's sent exchange is one field, so that its seventh field is the
// received call: 8 or 9 fields after "QSO:" (9 with a transmitter number), the sixth of which
// is no signal report. VHF logs send the grid square alone and are written this way.
bool HasOneFieldSentExchange(const Text& line);

// The line with its sent control group, the seventh field after "QSO:", replaced by group
// together with the one separator before it. Fields are separated by runs of blanks or tabs.
// A non-empty group that does not begin with a blank gets one, so that it never merges with
// the sent report. A line of fewer than seven fields gets the group after its last field.
// No other byte of the line changes.
Text ReplaceSentControlGroup(Text line, const Text& group);

}  // namespace logconv
