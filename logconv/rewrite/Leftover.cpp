// Telling what a stopped run left beside the log.
#include "logconv/rewrite/Leftover.h"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "logconv/base/ByteScan.h"
#include "logconv/base/InOutError.h"
#include "logconv/cabrillo/QsoLine.h"
#include "logconv/files/FileSystem.h"
#include "logconv/files/HostPath.h"
#include "logconv/rewrite/RewriteOptions.h"
#include "logconv/rewrite/WorkFileName.h"
#include "logconv/rewrite/WorkFileRecord.h"
#include "logconv/system/ShellCommand.h"

namespace logconv {

namespace {

bool StartsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

// The facts of a work file that a whole rewrite shows: every line ends in CR LF, no Ctrl-Z,
// no lower case but in the line the run wrote itself, and that line straight before a contact
// line. Lines that begin "QSO:" may stand before it: a header line "qso: ..." is no contact line
// until it is upper-cased.
struct WorkFileShape {
  bool wholeRewrite = false;
  bool endsWithLineEnd = false;
};

// Looked at byte by byte, since lines read as lines no longer show how they ended.
class ShapeScan {
 public:
  void Take(char c) {
    if (c == kLf) {
      if (previous_ != kCr) onlyCrLf_ = false;
      EndLine();
    } else {
      if (previous_ == kCr) onlyCrLf_ = false;
      if (c == kCtrlZ) noCtrlZ_ = false;
      if (c != kCr) {
        if (head_.size() < sizeof kSoapboxPrefix) head_ += c;
        if (c >= 'a' && c <= 'z') lowerCase_ = true;
        lineOpen_ = true;
      }
    }
    previous_ = c;
  }
  WorkFileShape End() {
    const bool endsWithLineEnd = previous_ == kLf && !lineOpen_;
    if (lineOpen_) EndLine();
    return {plain_ && onlyCrLf_ && noCtrlZ_ && soapboxBeforeContact_ && endsWithLineEnd,
            endsWithLineEnd};
  }

 private:
  void EndLine() {
    const bool soapbox = StartsWith(head_, kSoapboxPrefix);
    if (lowerCase_ && !soapbox) plain_ = false;
    if (previousWasSoapbox_ && !sawSoapbox_) {
      sawSoapbox_ = true;
      soapboxBeforeContact_ = StartsWith(head_, "QSO:");
    }
    previousWasSoapbox_ = soapbox;
    head_.clear();
    lowerCase_ = false;
    lineOpen_ = false;
  }

  char previous_ = 0;
  Text head_;
  bool lowerCase_ = false;
  bool lineOpen_ = false;
  bool plain_ = true;
  bool onlyCrLf_ = true;
  bool noCtrlZ_ = true;
  bool sawSoapbox_ = false;
  bool previousWasSoapbox_ = false;
  bool soapboxBeforeContact_ = false;
};

WorkFileShape ShapeOf(LineFile& work) {
  ShapeScan scan;
  constexpr std::size_t kLookSize = 64 * 1024;
  const auto block = std::make_unique<char[]>(kLookSize);
  while (const std::size_t got = work.ReadBytes(block.get(), kLookSize)) {
    for (std::size_t i = 0; i < got; ++i) scan.Take(block[i]);
  }
  return scan.End();
}

// Where the seventh field and its separator begin and the eighth field begins in a contact
// line; npos for what the line lacks.
struct GroupPlace {
  std::size_t before = Text::npos;  // the end of the sixth field
  std::size_t after = Text::npos;   // the beginning of the eighth
};

GroupPlace GroupPlaceOf(const Text& line) {
  const ContactFields fields = FindContactFields(line);
  GroupPlace place;
  if (fields.count >= 6) place.before = fields.end[5];
  if (fields.count >= 8) place.after = fields.begin[7];
  return place;
}

// Whether written is the contact line expected (the log's, upper-cased) with another sent
// group, or, when it is the last and cut short, the beginning of one.
bool SameContactButForGroup(const Text& expected, const Text& written, bool cutShort) {
  const GroupPlace e = GroupPlaceOf(expected);
  if (cutShort && (e.before == Text::npos || written.size() <= e.before)) {
    return StartsWith(expected, written);
  }
  const GroupPlace w = GroupPlaceOf(written);
  if (e.before == Text::npos) return StartsWith(written, expected);
  if (w.before != e.before || written.compare(0, w.before, expected, 0, e.before) != 0) {
    return false;
  }
  if (cutShort) return true;
  if (e.after == Text::npos) return w.after == Text::npos;
  return w.after != Text::npos &&
         std::string_view(written).substr(w.after) == std::string_view(expected).substr(e.after);
}

// Whether the work file holds what a first pass over the log writes, whatever group it gave
// each contact, up to where it stops.
bool IsFirstPassOf(LineFile& log, LineFile& work, bool workEndsWithLineEnd) {
  Text expected;
  Text written;
  bool soapboxPending = true;
  while (!work.AtEnd()) {
    if (log.AtEnd()) return false;
    log.ReadLine(expected);
    work.ReadLine(written);
    if (soapboxPending && IsQsoLine(expected)) {
      soapboxPending = false;
      const bool cutShort = work.AtEnd() && !workEndsWithLineEnd;
      if (!(cutShort ? StartsWith(kSoapboxPrefix, written) : StartsWith(written, kSoapboxPrefix))) {
        return false;
      }
      if (work.AtEnd()) return true;
      work.ReadLine(written);
    }
    const bool cutShort = work.AtEnd() && !workEndsWithLineEnd;
    const Text upper = UpperAscii(expected);
    const bool same = IsQsoLine(expected) ? SameContactButForGroup(upper, written, cutShort)
                      : cutShort          ? StartsWith(upper, written)
                                          : written == upper;
    if (!same) return false;
  }
  return true;
}

Text WorkFileExistsMessage() {
  return "The work file \"" + Text(kWorkFileName) +
         "\" already exists in the log's folder and is not empty, or is not a plain file, so "
         "nothing was changed. It may hold the whole log of an interrupted run: look at it, move "
         "it away, and try again";
}

}  // namespace

Leftover LeftoverOf(LineFile& log, LineFile& work) {
  const auto fromTheStart = [&] {
    log.RewindForReading();
    work.RewindForReading();
  };
  const LineFile::Comparison comparison = log.CompareWith(work);
  fromTheStart();
  if (comparison == LineFile::Comparison::kSame) return Leftover::kWrittenBack;
  const bool beginning = comparison == LineFile::Comparison::kThisEndsFirst;
  const WorkFileShape shape = ShapeOf(work);
  fromTheStart();
  if (beginning) return shape.wholeRewrite ? Leftover::kStoppedWriteBack : Leftover::kUnknown;
  return IsFirstPassOf(log, work, shape.endsWithLineEnd) ? Leftover::kStoppedFirstPass
                                                         : Leftover::kUnknown;
}

Leftover JudgeLeftover(FileSystem& files, const Text& sourcePath, LineFile& log, LineFile& work,
                       Text& otherLog) {
  const Leftover leftover = LeftoverOf(log, work);
  if (leftover == Leftover::kWrittenBack) return leftover;
  const std::optional<WorkFileRecord> record = ReadWorkFileRecord(files, sourcePath);
  const FileIdentity workNow = work.Identity();
  const bool ofThisWorkFile =
      record && record->work.volume == workNow.volume && record->work.file == workNow.file;
  if (ofThisWorkFile && !record->Names(log.Identity(), workNow)) {
    otherLog = record->logName;
    return Leftover::kOtherLogsWorkFile;
  }
  if (leftover == Leftover::kStoppedWriteBack && !ofThisWorkFile) {
    return Leftover::kUnrecordedWriteBack;
  }
  return leftover;
}

Text LeftoverMessage(Leftover leftover, const Text& sourcePath, const Text& program,
                     const Text& otherLog) {
  // Built by appending: gcc warns of overlaps that cannot happen in chains of + on literals.
  // The commands in them are quoted for the shell they will be pasted into.
  const auto words = [](std::initializer_list<std::string_view> parts) {
    Text message;
    for (const std::string_view part : parts) message.append(part);
    return message;
  };
  const std::string_view work = kWorkFileName;
  switch (leftover) {
    case Leftover::kStoppedWriteBack:
      return words(
          {"An earlier run was stopped while it wrote the log back: the log is "
           "incomplete, and \"",
           work,
           "\" beside it holds the whole new log. Nothing was changed. To finish that "
           "run, give the command  ",
           CommandForShell({program, "--finish", sourcePath}), "  or move \"", work,
           "\" over the log yourself"});
    case Leftover::kWrittenBack:
      return words(
          {"An earlier run rewrote the log but was stopped before it erased its work "
           "file \"",
           work,
           "\", which holds the very same bytes as the log: the log is complete, and "
           "that file may be deleted. Nothing was changed"});
    case Leftover::kStoppedFirstPass:
      return words(
          {"An earlier run was stopped before it changed the log: the log is whole, "
           "and \"",
           work,
           "\" beside it holds only what that run had written of the new log. Delete "
           "it, and try again. Nothing was changed"});
    case Leftover::kUnrecordedWriteBack:
      return words({"\"", work,
                    "\" beside the log holds a whole new log that the log is a beginning of, as a "
                    "run stopped while it wrote a log back leaves them, but no record says that it "
                    "was made for this log (\"",
                    work,
                    ".quillbeck\" beside it is missing, or is another work file's), so Quillbeck "
                    "cannot tell whose it is. Nothing was changed. If it is this log's, move \"",
                    work, "\" over the log yourself"});
    case Leftover::kOtherLogsWorkFile:
      return words({"The work file \"", work,
                    "\" beside the log is not this log's: it was left by a run on \"", otherLog,
                    "\", which was stopped, and it may be the only whole copy of that log. "
                    "Nothing was changed. Give the command  ",
                    CommandForShell({program, "--finish", otherLog}), "  to see to it first"});
    case Leftover::kUnknown:
      break;
  }
  return WorkFileExistsMessage();
}

void SeeToErasureLeftovers(FileSystem& files, const Text& sourcePath, std::size_t blockSize,
                           bool erase) {
  const Text prefix = Text(kWorkFileName) + ".erasing-";
  std::vector<Text> names;
  if (files.NamesBeginningWith(sourcePath, prefix, names) != 0) return;
  for (const Text& name : names) {
    const Text path = NameBeside(sourcePath, name);
    bool ours = false;
    try {
      LineFile aside(files, blockSize);
      aside.Bind(path);
      aside.OpenRead();
      // Opened just before the run that moved it aside erased it and let it go: it is that
      // run's, gone by now, and no leftover.
      aside.RequireStillNamed();
      LineFile log(files, blockSize);
      log.Bind(sourcePath);
      log.OpenRead();
      ours = aside.SameBytesAs(log);
    } catch (const EInOutError& failure) {
      // Held by the run that is erasing it right now, or erased by it since it was seen (its
      // name gone, or another file's by now).
      if (failure.ErrorCode() == kErrorSharingViolation ||
          failure.ErrorCode() == kErrorFileNotFound || failure.ErrorCode() == kErrorFileInvalid) {
        continue;
      }
    }
    if (!ours) {
      throw EInOutError(kErrorFileExists,
                        "\"" + name +
                            "\" beside the log was left by a run that was stopped while it "
                            "erased its work file, and it does not hold this log's bytes: it "
                            "may be the only whole copy of a log. Nothing was changed. Look at "
                            "it, move it away, and try again");
    }
    if (erase) (void)files.Erase(path);
  }
}

Text DescribeLeftover(FileSystem& files, const Text& sourcePath, std::size_t blockSize,
                      const Text& program) {
  LineFile log(files, blockSize);
  LineFile work(files, blockSize);
  try {
    log.Bind(sourcePath);
    log.OpenRead();
    work.Bind(WorkFilePathFor(sourcePath));
    // Opened as a work file is, so that no link is followed and no device opened; held while
    // it is read, and never written.
    work.OpenReplace();
    if (work.CreatedByOpen()) {
      work.EraseFile();
      return WorkFileExistsMessage();
    }
    work.RewindForReading();
    Text otherLog;
    const Leftover leftover = JudgeLeftover(files, sourcePath, log, work, otherLog);
    return LeftoverMessage(leftover, sourcePath, program, otherLog);
  } catch (const EInOutError&) {
    return WorkFileExistsMessage();
  }
}

}  // namespace logconv
