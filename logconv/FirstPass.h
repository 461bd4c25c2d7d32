// The first pass over a log: every line read, each contact line given its new group, and the
// log refused before it is touched when a line would be damaged.
#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>

#include "logconv/LineFile.h"
#include "logconv/RewriteOptions.h"
#include "logconv/Text.h"

namespace logconv {

// Where the first pass puts what it makes of the log: the work file of a run, or the tally of
// a check. Each call is made in the order of the lines.
class PassSink {
 public:
  virtual ~PassSink() = default;
  // The seventh field of a contact line as it stood, before it is replaced.
  virtual void OldGroup(std::string_view /*group*/) {}
  // The "SOAPBOX:" line, as it is to stand in the log.
  virtual void Soapbox(const Text& /*line*/) {}
  // A line of the log, its group replaced, to be upper-cased on its way.
  virtual void Line(const Text& /*line*/) {}
};

// The old seventh fields of a log that is checked: how often each value stands there, up to
// kMostGroupsCounted different values.
class GroupTally final : public PassSink {
 public:
  void OldGroup(std::string_view group) override;
  // The counts into the summary's fields for them.
  void Into(LogSummary& summary) const;

 private:
  std::unordered_map<Text, std::int64_t> counts_;
  bool capped_ = false;
  Text first_;
  Text last_;
};

// Reads the whole log, open for reading, into sink, and closes it; answers what was found.
// A log that the rewrite would damage, or that holds no contact line, is refused with 13
// (kErrorInvalidData); a stop requested meanwhile ends the pass at the next line
// (kErrorOperationAborted).
LogSummary FirstPass(LineFile& log, PassSink& sink, const RewriteOptions& options);

// Ends the run with kErrorOperationAborted when a stop has been requested.
void ThrowIfStopped(const RewriteOptions& options);

// The field as the operator will recognise it in a message: control bytes would garble the
// line or the box, and a field of a damaged line may run on for kilobytes.
Text FieldForMessage(std::string_view field);

}  // namespace logconv
