// Rewriting the sent control groups of a whole log in place, through a work file.
#include "logconv/LogRewrite.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <utility>

#include "logconv/Backup.h"
#include "logconv/ByteScan.h"
#include "logconv/FileSystem.h"
#include "logconv/HostText.h"
#include "logconv/InOutError.h"
#include "logconv/LineFile.h"
#include "logconv/StoppedRun.h"
#include "logconv/WriteBack.h"

namespace logconv {

Text WorkFilePathFor(const Text& sourcePath) {
  return TextOf((PathOf(sourcePath).parent_path() / kWorkFileName).make_preferred());
}

namespace {

// A line end or a Ctrl-Z in the fixed text would be read back from the work file as the end
// of a line or of the whole log.
bool BreaksLines(const Text& text) {
  return std::any_of(text.begin(), text.end(), IsLineStop);
}

// Runs step; its failure with code comes out in the rewrite's own words, any other as it is.
template <typename Step>
void InOwnWords(std::int32_t code, const Text& message, Step step) {
  try {
    step();
  } catch (const EInOutError& failure) {
    if (failure.ErrorCode() != code) throw;
    throw EInOutError(code, message);
  }
}

// What opening the work file would refuse, found without making, holding or changing
// anything: an entry that is no plain file, has a second name, or holds data.
void LookAtWorkFilePlace(const Text& sourcePath, std::size_t blockSize) {
  const auto path = PathOf(WorkFilePathFor(sourcePath));
  std::error_code failed;
  const auto status = std::filesystem::symlink_status(path, failed);
  switch (status.type()) {
    case std::filesystem::file_type::not_found:
      return;
    case std::filesystem::file_type::directory:
      throw EInOutError(kErrorAccessDenied);
    case std::filesystem::file_type::regular:
      break;
    default:
      throw EInOutError(kErrorFileExists, LeftoverMessage(Leftover::kUnknown, sourcePath));
  }
  LineFile log(blockSize);
  LineFile work(blockSize);
  Text words = LeftoverMessage(Leftover::kUnknown, sourcePath);
  try {
    work.Bind(WorkFilePathFor(sourcePath));
    work.OpenRead();
    const FileIdentity found = work.Identity();
    if (found.names == 1 && found.size == 0) return;
    if (found.names != 1) throw EInOutError(kErrorFileExists, words);
    log.Bind(sourcePath);
    log.OpenRead();
    words = LeftoverMessage(LeftoverOf(log, work), sourcePath);
  } catch (const EInOutError& failure) {
    if (failure.ErrorCode() == kErrorSharingViolation) throw;
  }
  throw EInOutError(kErrorFileExists, words);
}

// Opens the work file for the first pass, refusing one that may hold somebody's data, in
// words that say what it holds. While another program holds it, tries again for up to
// waitMilliseconds.
void OpenWorkFile(LineFile& work, const Text& sourcePath, const RewriteOptions& options) {
  Clock& clock = *options.clock;
  const std::int64_t giveUp = clock.SteadyMilliseconds() + options.workFileWaitMilliseconds;
  for (;;) {
    try {
      work.OpenWriteFresh();
      return;
    } catch (const EInOutError& failure) {
      if (failure.ErrorCode() == kErrorFileExists) {
        throw EInOutError(kErrorFileExists, DescribeLeftover(sourcePath, options.blockSize));
      }
      if (failure.ErrorCode() != kErrorSharingViolation || clock.SteadyMilliseconds() >= giveUp) {
        throw;
      }
      clock.Pause(20);
    }
  }
}

// The old seventh fields of a log that is checked: how often each value stands there, up to
// kMostGroupsCounted different values.
class GroupTally {
 public:
  void Count(std::string_view group) {
    if (counts_.empty()) first_ = group;
    last_ = group;
    const auto found = counts_.find(Text(group));
    if (found != counts_.end()) {
      ++found->second;
    } else if (static_cast<std::int64_t>(counts_.size()) < kMostGroupsCounted) {
      counts_.emplace(group, 1);
    } else {
      capped_ = true;
    }
  }
  void Into(LogSummary& summary) const {
    summary.differentGroups = static_cast<std::int64_t>(counts_.size());
    summary.moreGroupsThanCounted = capped_;
    summary.firstGroup = first_;
    summary.lastGroup = last_;
    std::vector<std::pair<Text, std::int64_t>> all(counts_.begin(), counts_.end());
    const std::size_t shown = std::min<std::size_t>(all.size(), 3);
    // Commonest first; among equals, in the order of the text, so that the line is the same
    // on every run.
    std::partial_sort(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(shown), all.end(),
                      [](const auto& a, const auto& b) {
                        return a.second != b.second ? a.second > b.second : a.first < b.first;
                      });
    all.resize(shown);
    summary.commonestGroups = std::move(all);
  }

 private:
  std::unordered_map<Text, std::int64_t> counts_;
  bool capped_ = false;
  Text first_;
  Text last_;
};

Text OneFieldExchangeMessage(std::int64_t lineNumber) {
  return "Line " + std::to_string(lineNumber) +
         " has no signal report before its seventh field, which is the received call: this "
         "log's sent exchange has one field, so nothing was changed";
}

// The field as the operator will recognise it in the message: control bytes would garble the
// box, and a field of a damaged line may run on for kilobytes.
Text FieldForMessage(std::string_view field) {
  constexpr std::size_t kLongest = 24;
  Text shown;
  for (const char c : field.substr(0, kLongest)) {
    shown += static_cast<unsigned char>(c) < 32 || c == 127 ? '?' : c;
  }
  if (field.size() > kLongest) shown += "...";
  return shown;
}

Text NoSentExchangeMessage(std::int64_t lineNumber, std::string_view call) {
  return "Line " + std::to_string(lineNumber) +
         " has no sent exchange after its signal report: its seventh field \"" +
         FieldForMessage(call) + "\" is the call of the station worked, so nothing was changed";
}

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

Text ExchangeBeforeGroupMessage(std::int64_t lineNumber, std::string_view group) {
  return "Line " + std::to_string(lineNumber) +
         " has no signal report before its seventh field: a serial number would replace \"" +
         FieldForMessage(group) + "\", a part of this log's sent exchange, so nothing was changed";
}

// Refuses the whole log before it is touched, and leaves no work file that holds less than
// the log does: one this run made goes, one it found empty is empty again. Whatever that
// cleanup meets, the refusal is what the operator is told.
// refused tells the caller that the work file has been seen to.
[[noreturn]] void RefuseLog(LineFile& log, LineFile* work, Text message, bool& refused) {
  try {
    log.Close();
  } catch (const EInOutError&) {
  }
  try {
    if (work && work->CreatedByOpen()) {
      work->EraseFile();
    } else if (work) {
      work->Abandon();
    }
  } catch (const EInOutError&) {
  }
  refused = true;
  throw EInOutError(kErrorInvalidData, std::move(message));
}

// What the first pass leaves when a contact line would be damaged; empty when none is.
Text ReasonToRefuse(const Text& line, const ContactFields& fields, ControlGroupMode mode,
                    std::int64_t lineNumber) {
  // Its seventh field is a received call between two reports: the logger wrote no sent
  // exchange at all.
  if (LacksSentExchange(line, fields)) {
    return NoSentExchangeMessage(lineNumber, SentControlGroupOf(line, fields));
  }
  // Its seventh field is a received call after a one-field exchange.
  if (HasOneFieldSentExchange(line, fields)) return OneFieldExchangeMessage(lineNumber);
  // Its sixth field is a part of the exchange; a fixed text may be meant to replace the
  // seventh all the same (a state or a section put right), a running number never is.
  if (mode == ControlGroupMode::cgSerialNumber && HasExchangeBeforeGroup(line, fields)) {
    return ExchangeBeforeGroupMessage(lineNumber, SentControlGroupOf(line, fields));
  }
  return {};
}

// The "SOAPBOX:" line of an earlier run, as it wrote it or as a later run upper-cased it.
bool IsEarlierRunsLine(const Text& line) {
  constexpr std::size_t kLength = sizeof kSoapboxPrefix - 1;
  return line.size() > kLength && line.compare(0, 8, "SOAPBOX:") == 0 &&
         UpperAscii(line.substr(0, kLength)) == UpperAscii(kSoapboxPrefix);
}

void ThrowIfStopped(const RewriteOptions& options) {
  if (options.stop && options.stop->Requested()) {
    throw EInOutError(kErrorOperationAborted, kStoppedMessage);
  }
}

// Reads the whole log into the work file, converted; the log is closed at the end, the work
// file stays open for the second pass. Without a work file (a check) nothing is written, and
// tally counts the old groups.
void CopyLogToWorkFile(LineFile& log, LineFile* work, const RewriteOptions& options,
                       GroupTally* tally, LogSummary& summary, bool& refused) {
  SerialNumberText serial(options.firstSerial);
  const bool serials = options.mode == ControlGroupMode::cgSerialNumber;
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
    if (summary.earlierRun.empty() && IsEarlierRunsLine(line)) {
      summary.earlierRun = TextTrim(line.substr(sizeof kSoapboxPrefix - 1, 32));
    }
    if (IsQsoLine(line)) {
      const ContactFields fields = FindContactFields(line);
      if (Text reason = ReasonToRefuse(line, fields, options.mode, lineNumber); !reason.empty()) {
        RefuseLog(log, work, std::move(reason), refused);
      }
      if (tally) tally->Count(SentControlGroupOf(line, fields));
      ++summary.contactLines;
      if (soapboxPending) {
        if (work) work->WriteLine(kSoapboxPrefix + TimeText(options.clock->LocalNow()));
        soapboxPending = false;
      }
      const Text& group = serials ? serial.Next() : options.fixedText;
      ReplaceSentControlGroup(line, fields, group);
    }
    // Upper-cased after the replacement, so that a new group given in lower case is too.
    if (work) work->WriteLineUpperCased(line);
  } while (!log.AtEnd());
  if (soapboxPending) RefuseLog(log, work, NoContactLineMessage(head), refused);
  log.Close();
  if (serials) {
    summary.firstSerial = options.firstSerial;
    summary.lastSerial = options.firstSerial + summary.contactLines - 1;
  }
}

void RequireWorkFileStillNamed(LineFile& work) {
  InOwnWords(kErrorFileInvalid,
             "Another program put a file in the place of the work file \"" + Text(kWorkFileName) +
                 "\" while Quillbeck wrote it, so nothing was changed. That file was left as it "
                 "is: look at it, move it away, and try again",
             [&work] { work.RequireStillNamed(); });
}

// A missing log is reported by the first read, as a file that is not open for reading; it
// needs no work file for that, and its folder (which may be missing too) is not touched.
void OpenLogToRead(LineFile& log, const Text& sourcePath) {
  log.Bind(sourcePath);
  if (!FileIsPresent(sourcePath)) log.ReadLine();
  log.OpenRead();
}

void RequireFixedTextKeepsTheLines(const RewriteOptions& options) {
  if (options.mode == ControlGroupMode::cgOther && BreaksLines(options.fixedText)) {
    throw FixedTextRefused();
  }
  // The serial numbers are made as text from the first; one outside the range would come
  // out as no number at all.
  if (options.mode == ControlGroupMode::cgSerialNumber &&
      (options.firstSerial < 1 || options.firstSerial > kLargestFirstSerial)) {
    throw EInOutError(kErrorInvalidParameter, kFirstSerialOutOfRangeMessage);
  }
}

// Whether the log open as log still holds what the first pass read, by its size: a cut short
// that failed either cut nothing or everything.
bool LogStillAsRead(LineFile& log, const FileIdentity& read) {
  try {
    return log.Identity().size == read.size;
  } catch (const EInOutError&) {
    return false;
  }
}

void EraseQuietly(LineFile& file) {
  try {
    file.EraseFile();
  } catch (const EInOutError&) {
  }
}

}  // namespace

LogSummary CheckLog(const Text& sourcePath, const RewriteOptions& options) {
  RequireFixedTextKeepsTheLines(options);
  LineFile log(options.blockSize);
  OpenLogToRead(log, sourcePath);
  // The places a run would make files in, looked at in the run's order.
  if (!options.backupPath.empty()) {
    LogBackup(options.backupPath, sourcePath, options.blockSize).Check(log.Identity());
  }
  LookAtWorkFilePlace(sourcePath, options.blockSize);
  LogSummary summary;
  GroupTally tally;
  bool refused = false;
  CopyLogToWorkFile(log, nullptr, options, &tally, summary, refused);
  tally.Into(summary);
  return summary;
}

LogSummary RewriteLog(const Text& sourcePath, const RewriteOptions& options) {
  RequireFixedTextKeepsTheLines(options);
  LineFile log(options.blockSize);
  LineFile work(options.blockSize);

  OpenLogToRead(log, sourcePath);
  const FileIdentity read = log.Identity();
  // A backup this run makes goes again unless the log is cut short.
  std::optional<LogBackup> backup;
  if (!options.backupPath.empty()) {
    backup.emplace(options.backupPath, sourcePath, options.blockSize);
    backup->Prepare(read);
  }
  work.Bind(WorkFilePathFor(sourcePath));
  // Never over a "temp.txt" that holds data: it may be the only whole copy of a log. The work
  // file stays open, and held, from here to its erasure, so that no other run can take it and
  // the second pass reads back the very file the first pass wrote.
  OpenWorkFile(work, sourcePath, options);

  LogSummary summary;
  bool refused = false;
  // The log is still whole, so the work file is nobody's copy of anything: left behind, it
  // would only stop the next run. Should it not go, the first failure is still the one told.
  // A refusal has put the work file back as it found it already.
  const auto discardWorkFile = [&] {
    if (!refused) EraseQuietly(work);
  };
  try {
    CopyLogToWorkFile(log, &work, options, nullptr, summary, refused);
    work.RewindForReading();
    // The log is cut short only while the whole new one can be found by its name, and the
    // old one is in the backup where one is asked for.
    RequireWorkFileStillNamed(work);
    if (backup) backup->MakeDurable(read);
    log.OpenRewrite();
    // The log the first pass read, as it read it: not a file saved in its place, nor one that
    // another program has added to meanwhile. Looked at right before the cut, with nothing
    // in between.
    if (log.Identity() != read) {
      throw EInOutError(kErrorSharingViolation, kLogChangedMessage);
    }
    // The last moment a stop leaves the log as it was.
    ThrowIfStopped(options);
  } catch (...) {
    discardWorkFile();
    throw;
  }
  try {
    log.Truncate();
  } catch (const EInOutError& failure) {
    // A cut that failed may have cut nothing: then the log is whole, and the work file is
    // nobody's only copy.
    if (!LogStillAsRead(log, read)) {
      if (backup) backup->Keep();
      throw EInOutError(failure.ErrorCode(), LogIncompleteMessage(failure.Message()));
    }
    discardWorkFile();
    throw EInOutError(failure.ErrorCode(), failure.Message() +
                                               ". The log could not be cut short to be written "
                                               "again, so it was not changed");
  }
  // From here on the backup is the old log's only copy, and the complete new content is in
  // the work file only. The backup was made durable before the cut and is released after it,
  // so that nothing stands between the last look at the log and the cut.
  if (backup) backup->Keep();
  WriteBack(work, log);
  return summary;
}

void ChangeControlGroups(const Text& sourcePath, ControlGroupMode mode, const Text& fixedText,
                         std::size_t blockSize) {
  RewriteOptions options;
  options.mode = mode;
  options.fixedText = fixedText;
  options.blockSize = blockSize;
  (void)RewriteLog(sourcePath, options);
}

}  // namespace logconv
