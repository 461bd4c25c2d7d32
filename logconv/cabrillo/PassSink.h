// Where the first pass over a log puts what it makes of it: the work file of a run, the tally
// of a check, the serial story of a check.
#pragma once

#include <cstdint>

#include "logconv/base/Text.h"
#include "logconv/cabrillo/QsoLine.h"

namespace logconv {

// A contact line or an "X-QSO:" line as the first pass meets it, before its group is replaced.
struct ContactSeen {
  const Text& line;
  const ContactFields& fields;
  std::int64_t lineNumber;
  bool xQso;
  // The group the line gets; nullptr for a line that keeps its own (an X-QSO line left as it
  // is, or a line before the first one the run changes).
  const Text* newGroup;
  // The number newGroup holds in the serial mode; 0 otherwise.
  std::int64_t newSerial;
};

// Each call is made in the order of the lines.
class PassSink {
 public:
  virtual ~PassSink() = default;
  virtual void Contact(const ContactSeen& /*contact*/) {}
  // The "SOAPBOX:" line, as it is to stand in the log.
  virtual void Soapbox(const Text& /*line*/) {}
  // A line of the log, its group replaced, to be upper-cased on its way.
  virtual void Line(const Text& /*line*/) {}
  // Whether Line is to be given the contact lines with their new groups in them; a sink that
  // looks at the header lines alone spares the pass the replacement.
  virtual bool TakesNewGroups() const { return true; }
};

}  // namespace logconv
