// Contact lines: telling them apart, and putting a new sent control group into one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "logconv/base/Text.h"

namespace logconv {

// What replaces the sent control group of every contact line.
enum class ControlGroupMode {
  cgSerialNumber,  // a running serial number, 1 for the first contact line of a run
  cgOther,         // one fixed text
};

// Whether the line begins with exactly "QSO:" (case counts).
bool IsQsoLine(const Text& line);

// Whether the line begins with exactly "X-QSO:": a contact the log checker is to ignore, for
// which a number was sent all the same. Its fields follow the keyword as a contact line's do.
bool IsXQsoLine(const Text& line);
inline constexpr std::size_t kXQsoKeywordLength = 6;

// The serial numbers first, first + 1, ... one after another (1, 2, 3 ... unless told), each
// right-aligned in five characters (a longer one written whole), each made from the one before
// without converting a number. first is at least 1.
class SerialNumberText {
 public:
  explicit SerialNumberText(std::int64_t first = 1);
  // The next number; the text stays valid until the next call.
  const Text& Next();

 private:
  Text text_;
};

// Where the fields of a contact line after "QSO:" lie, runs of blanks or tabs separating them.
// The walk stops after the tenth, so count 10 stands for 10 or more; it also stops after the
// eighth when the sixth is a signal report, and counts that as 10 too, since only the first
// eight then matter.
struct ContactFields {
  static constexpr int kMaxCounted = 10;
  int count = 0;
  // What the sixth field (the sent report) is, told once for the tests of a line's shape;
  // kNone also for a line of fewer than six fields.
  enum class Report : std::uint8_t { kNone, kSignal, kDecibel };
  Report sixth = Report::kNone;
  // Only the fields walked are set (the first eight when count stands for a report in the
  // sixth): clearing the rest would cost a contact line more than the walk itself.
  std::size_t begin[kMaxCounted];
  std::size_t end[kMaxCounted];
  // Where the text after "QSO:" begins: a line without fields gets its group there.
  std::size_t afterKeyword = 0;
};
// The fields after the line's first keywordLength bytes ("QSO:", or "X-QSO:").
ContactFields FindContactFields(const Text& line, std::size_t keywordLength = 4);

// Whether a contact line's sent exchange is one field, so that its seventh field is the
// received call: 8 or 9 fields after "QSO:" (9 with a transmitter number), the sixth of which
// is no signal report. VHF logs send the grid square alone and are written this way.
bool HasOneFieldSentExchange(const Text& line);
bool HasOneFieldSentExchange(const Text& line, const ContactFields& fields);

// Whether a contact line was written without a sent exchange, so that its seventh field is the
// received call: 8 or more fields, the sixth a signal report (or a dB report), the seventh
// shaped as a call sign, the eighth a report again. Some loggers write the line so when the
// operator never set the exchange to send.
bool LacksSentExchange(const Text& line, const ContactFields& fields);

// Whether the sixth field of a contact line of 7 or more fields is already a part of the sent
// exchange rather than a signal report (a digit 1 to 5 and one or two of 1 to 9 or N, or a dB
// report such as -12 or +05): Sweepstakes sends a serial and a precedence, NAQP a name and a
// state, Field Day a class and a section. A serial number put in the seventh field would then
// overwrite a part of the exchange and leave the old serial standing.
bool HasExchangeBeforeGroup(const Text& line);
bool HasExchangeBeforeGroup(const Text& line, const ContactFields& fields);

// The seventh field as it stands in the line; empty for a line of fewer fields.
std::string_view SentControlGroupOf(const Text& line, const ContactFields& fields);

// The line with its sent control group, the seventh field after "QSO:", replaced by group
// together with the one separator before it. Fields are separated by runs of blanks or tabs.
// A non-empty group that does not begin with a blank gets one, so that it never merges with
// the sent report. A line of fewer than seven fields gets the group after its last field.
// No other byte of the line changes.
Text ReplaceSentControlGroup(Text line, const Text& group);
// The same in place, with the fields already found on this line.
void ReplaceSentControlGroup(Text& line, const ContactFields& fields, const Text& group);

}  // namespace logconv
