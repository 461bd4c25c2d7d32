// The first pass over a log, and the reasons it refuses one.
#include "logconv/rewrite/FirstPass.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "logconv/base/InOutError.h"
#include "logconv/cabrillo/ContestExchange.h"
#include "logconv/cabrillo/QsoLine.h"
#include "logconv/cabrillo/RefusalText.h"
#include "logconv/cabrillo/SeriesEvidence.h"
#include "logconv/rewrite/RewriteOptions.h"
#include "logconv/rewrite/SerialSource.h"
#include "logconv/system/Clock.h"

namespace logconv {

namespace {

// Whether the file's first bytes are text in UTF-16: a byte order mark, or NULs in every
// other place, as an ASCII header line comes out in UTF-16.
bool LooksLikeUtf16(std::string_view head) {
  if (head.size() >= 2 &&
      ((head[0] == '\xFF' && head[1] == '\xFE') || (head[0] == '\xFE' && head[1] == '\xFF'))) {
    return true;
  }
  if (head.size() < 4) return false;
  head = head.substr(0, std::min<std::size_t>(head.size() & ~std::size_t{1}, 16));
  bool evenNul = true;
  bool oddNul = true;
  for (std::size_t i = 0; i < head.size(); ++i) {
    const bool nul = head[i] == '\0';
    if (i % 2 == 0) {
      evenNul = evenNul && nul;
      oddNul = oddNul && !nul;
    } else {
      oddNul = oddNul && nul;
      evenNul = evenNul && !nul;
    }
  }
  return evenNul || oddNul;
}

// A file without a single contact line is no log to rewrite: a letter chosen by mistake
// would lose its lower case, and a UTF-16 log would get junk in every line end.
Text NoContactLineMessage(std::string_view head) {
  if (LooksLikeUtf16(head)) {
    return "This file is written in UTF-16 (Unicode): save the log as plain text (ANSI or "
           "UTF-8) and choose it again; nothing was changed";
  }
  return "No line of this file begins with \"QSO:\": it is no Cabrillo log with contacts, so "
         "nothing was changed";
}

// What the first pass leaves when a contact line would be damaged; empty when none is.
Text ReasonToRefuse(const Text& line, const ContactFields& fields, ControlGroupMode mode,
                    std::int64_t lineNumber) {
  // Its seventh field is a received call between two reports: the logger wrote no sent
  // exchange at all.
  if (LacksSentExchange(line, fields)) {
    return LineRefusal(lineNumber,
                       "no sent exchange after its signal report: its seventh field \"" +
                           FieldForMessage(SentControlGroupOf(line, fields)) +
                           "\" is the call of the station worked");
  }
  // Its seventh field is a received call after a one-field exchange.
  if (HasOneFieldSentExchange(line, fields)) {
    return LineRefusal(lineNumber,
                       "no signal report before its seventh field, which is the received call: "
                       "this log's sent exchange has one field");
  }
  // Its sixth field is a part of the exchange; a fixed text may be meant to replace the
  // seventh all the same (a state or a section put right), a running number never is.
  if (mode == ControlGroupMode::cgSerialNumber && HasExchangeBeforeGroup(line, fields)) {
    return LineRefusal(lineNumber,
                       "no signal report before its seventh field: a serial number would "
                       "replace \"" +
                           FieldForMessage(SentControlGroupOf(line, fields)) +
                           "\", a part of this log's sent exchange");
  }
  return {};
}

// The "SOAPBOX:" line of an earlier run, as it wrote it or as a later run upper-cased it.
bool IsEarlierRunsLine(const Text& line) {
  constexpr std::size_t kLength = sizeof kSoapboxPrefix - 1;
  return line.size() > kLength && line.compare(0, 8, "SOAPBOX:") == 0 &&
         SameUpperAscii(std::string_view(line).substr(0, kLength), kSoapboxPrefix);
}

// A log whose contest sends no serial number keeps what it sent.
void RefuseIfTheContestSendsNoSerial(const Text& line) {
  const auto contest = ContestOfHeaderLine(line);
  if (!contest) return;
  const std::string_view exchange = ExchangeInPlaceOfSerial(*contest);
  if (!exchange.empty()) throw ContestSendsNoSerial(*contest, exchange);
}

}  // namespace

void ThrowIfStopped(const RewriteOptions& options) {
  if (options.stop && options.stop->Requested()) {
    throw EInOutError(kErrorOperationAborted, kStoppedMessage);
  }
}

namespace {

// A contact line, or an X-QSO line that is numbered: refused when the new group would damage
// it, else given its group (put into the line where the sink takes new groups).
void GiveGroup(Text& line, const ContactFields& fields, std::int64_t lineNumber, bool xQso,
               SerialSource& serial, PassSink& sink, bool takesNewGroups,
               const RewriteOptions& options) {
  if (Text reason = ReasonToRefuse(line, fields, options.mode, lineNumber); !reason.empty()) {
    throw EInOutError(kErrorInvalidData, std::move(reason));
  }
  const bool serials = options.mode == ControlGroupMode::cgSerialNumber;
  const Text& group = serials ? serial.Next(line, fields, lineNumber) : options.fixedText;
  sink.Contact({line, fields, lineNumber, xQso, &group, serials ? serial.LastGiven() : 0});
  if (takesNewGroups) ReplaceSentControlGroup(line, fields, group);
}

}  // namespace

LogSummary FirstPass(LineFile& log, PassSink& sink, const RewriteOptions& options) {
  LogSummary summary;
  const bool serials = options.mode == ControlGroupMode::cgSerialNumber;
  SerialSource serial(options.series, options.firstSerial, serials && options.seriesGoesOn);
  const bool refuseByContest = serials && options.refuseContestsWithoutSerials;
  const bool refuseWithoutSeries = serials && options.refuseLogsWithoutSeries;
  SeriesEvidence evidence;
  const bool takesNewGroups = sink.TakesNewGroups();
  std::int64_t lineNumber = 0;
  bool soapboxPending = true;
  // The first bytes of the file, to say why a file without contact lines is refused.
  Text head;
  Text line;
  do {
    ThrowIfStopped(options);
    log.ReadLine(line);
    ++lineNumber;
    if (lineNumber == 1) head = line.substr(0, 16);
    // The CONTEST: line is a header line: it stands before the first contact.
    if (refuseByContest && soapboxPending) RefuseIfTheContestSendsNoSerial(line);
    if (summary.earlierRun.empty() && IsEarlierRunsLine(line)) {
      summary.earlierRun = TextTrim(line.substr(sizeof kSoapboxPrefix - 1, 32));
    }
    // An X-QSO line counts always, and takes its group in its place only when asked to.
    const bool xQso = IsXQsoLine(line);
    if (xQso) ++summary.xQsoLines;
    if (xQso || IsQsoLine(line)) {
      const ContactFields fields =
          xQso ? FindContactFields(line, kXQsoKeywordLength) : FindContactFields(line);
      const bool numbered = !xQso || options.numberXQsoLines;
      if (!xQso) {
        ++summary.contactLines;
        if (refuseWithoutSeries && evidence.Undecided()) {
          evidence.Group(SentControlGroupOf(line, fields));
        }
        if (soapboxPending) {
          sink.Soapbox(kSoapboxPrefix + TimeText(options.clock->LocalNow()));
          soapboxPending = false;
        }
      }
      if (numbered && lineNumber >= options.fromLine) {
        GiveGroup(line, fields, lineNumber, xQso, serial, sink, takesNewGroups, options);
        ++summary.groupsWritten;
      } else {
        if (numbered) serial.Earlier(line, fields, lineNumber);
        sink.Contact({line, fields, lineNumber, xQso, nullptr, 0});
      }
    }
    // Upper-cased after the replacement, so that a new group given in lower case is too.
    sink.Line(line);
  } while (!log.AtEnd());
  if (soapboxPending) throw EInOutError(kErrorInvalidData, NoContactLineMessage(head));
  if (refuseWithoutSeries) {
    if (const auto why = evidence.WhyNoSeries()) throw ExchangeIsNoSeries(*why);
  }
  if (summary.groupsWritten == 0) {
    throw EInOutError(kErrorInvalidData, "No contact line from line " +
                                             std::to_string(options.fromLine) +
                                             " on, so nothing was changed");
  }
  log.Close();
  if (serials) {
    summary.seriesWritten = serial.Written();
    summary.firstSerial = summary.seriesWritten.front().first;
    summary.lastSerial = summary.seriesWritten.front().last;
    if (options.series == SerialSeries::kWholeLog) summary.seriesWritten.clear();
  }
  return summary;
}

}  // namespace logconv
