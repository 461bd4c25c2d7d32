// Rewriting the sent control groups of a whole log in place, through a work file.
#include "logconv/rewrite/LogRewrite.h"

#include <algorithm>
#include <optional>

#include "logconv/base/ByteScan.h"
#include "logconv/base/InOutError.h"
#include "logconv/cabrillo/GroupTally.h"
#include "logconv/cabrillo/SerialStory.h"
#include "logconv/files/FileSystem.h"
#include "logconv/files/HostPath.h"
#include "logconv/files/LineFile.h"
#include "logconv/rewrite/Backup.h"
#include "logconv/rewrite/FileRefusals.h"
#include "logconv/rewrite/FirstPass.h"
#include "logconv/rewrite/Leftover.h"
#include "logconv/rewrite/WorkFile.h"
#include "logconv/rewrite/WorkFileRecord.h"
#include "logconv/rewrite/WriteBack.h"

namespace logconv {

namespace {

// A line end or a Ctrl-Z in the fixed text would be read back from the work file as the end
// of a line or of the whole log.
bool BreaksLines(const Text& text) {
  return std::any_of(text.begin(), text.end(), IsLineStop);
}

// A missing log is reported by the first read, as a file that is not open for reading; it
// needs no work file for that, and its folder (which may be missing too) is not touched.
// A check only peeks: it holds nothing that a run beside it could meet.
void OpenLogToRead(FileSystem& files, LineFile& log, const Text& sourcePath, bool peek = false) {
  log.Bind(sourcePath);
  if (!FileIsPresent(files, sourcePath)) log.ReadLine();
  OpenTheLog([&] { peek ? log.OpenPeek() : log.OpenRead(); }, /*forWriting=*/false);
}

// What a run asks of the log's folder, asked without leaving anything: that a file can be
// made there (the work file, the record of it), by making one of a name of its own and taking
// it away again.
void RequireAFileCanBeMadeBeside(FileSystem& files, const Text& sourcePath) {
  LineFile probe(files);
  probe.Bind(NameBeside(sourcePath, Text(kWorkFileName) + ".quillbeck-check"));
  try {
    probe.OpenWriteFresh();
  } catch (const EInOutError& failure) {
    if (WritingRefused(failure)) {
      throw WorkFilePlaceRefused(failure);
    }
    // Anything else of that name is no place a run would make its files in.
    if (failure.ErrorCode() == kErrorFileExists) return;
    throw;
  }
  probe.EraseFile();
}

// What a run asks of the log before it cuts it short, asked without changing a byte: that it
// opens for writing.
void RequireTheLogOpensForWriting(FileSystem& files, const Text& sourcePath) {
  LineFile log(files);
  log.Bind(sourcePath);
  OpenTheLog([&] { log.OpenRewrite(); }, /*forWriting=*/true);
  log.Close();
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

// Cuts the log short, open for rewriting. From then on the work file holds the only whole
// copy of the new log, and the backup the only copy of the old one: both stay. A cut that
// failed and cut nothing leaves the log whole, and both go with the run.
void CutShort(LineFile& log, const FileIdentity& read, WorkFile& work, LogBackup* backup) {
  try {
    log.Truncate();
  } catch (const EInOutError& failure) {
    if (LogStillAsRead(log, read)) {
      throw EInOutError(failure.ErrorCode(), failure.Message() +
                                                 ". The log could not be cut short to be "
                                                 "written again, so it was not changed");
    }
    work.Keep();
    if (backup) backup->Keep();
    throw EInOutError(failure.ErrorCode(), LogIncompleteMessage(failure.Message()));
  }
  work.Keep();
  if (backup) backup->Keep();
}

// A check's first pass feeds the tally of the old groups and, for serial numbers, their story.
class CheckSinks final : public PassSink {
 public:
  explicit CheckSinks(const RewriteOptions& options) {
    if (options.mode == ControlGroupMode::cgSerialNumber) {
      story_.emplace(StoryRun{options.numberXQsoLines, options.firstSerial, options.fromLine,
                              options.seriesGoesOn});
    }
  }
  void Contact(const ContactSeen& contact) override {
    tally_.Contact(contact);
    if (story_) story_->Contact(contact);
  }
  void Line(const Text& line) override {
    if (story_) story_->Line(line);
  }
  // The story reads the header lines alone.
  bool TakesNewGroups() const override { return false; }
  void Into(LogSummary& summary) const {
    tally_.Into(summary);
    if (story_) summary.story = story_->Story();
  }

 private:
  GroupTally tally_;
  std::optional<SerialStoryTally> story_;
};

}  // namespace

LogSummary CheckLog(FileSystem& files, const Text& sourcePath, const RewriteOptions& options) {
  RequireFixedTextKeepsTheLines(options);
  LineFile log(files, options.blockSize);
  OpenLogToRead(files, log, sourcePath, /*peek=*/true);
  // The places a run would make files in, looked at in the run's order.
  if (!options.backupPath.empty()) {
    LogBackup(files, options.backupPath, sourcePath, options.blockSize).Check(log.Identity());
  }
  SeeToErasureLeftovers(files, sourcePath, options.blockSize, /*erase=*/false);
  LookAtWorkFilePlace(files, sourcePath, options.blockSize, options.program);
  RequireAFileCanBeMadeBeside(files, sourcePath);
  CheckSinks sinks(options);
  LogSummary summary = FirstPass(log, sinks, options);
  sinks.Into(summary);
  // Asked where the run asks it: after the first pass, once the log is no longer read.
  RequireTheLogOpensForWriting(files, sourcePath);
  return summary;
}

LogSummary RewriteLog(FileSystem& files, const Text& sourcePath, const RewriteOptions& options) {
  RequireFixedTextKeepsTheLines(options);
  LineFile log(files, options.blockSize);
  OpenLogToRead(files, log, sourcePath);
  const FileIdentity read = log.Identity();
  // Each file the run makes goes again with its failure, until the log is cut short.
  std::optional<LogBackup> backup;
  if (!options.backupPath.empty()) {
    backup.emplace(files, options.backupPath, sourcePath, options.blockSize);
    backup->Prepare(read);
  }
  // What an earlier run stopped in its very last step left, before a new work file is made.
  SeeToErasureLeftovers(files, sourcePath, options.blockSize, /*erase=*/true);
  // Held from here to its erasure, so that no other run can take it and the second pass
  // reads back the very file the first pass wrote.
  WorkFile work(files, sourcePath, options);
  const LogSummary summary = [&] {
    try {
      return FirstPass(log, work, options);
    } catch (const EInOutError& failure) {
      if (failure.ErrorCode() == kErrorInvalidData) work.LeaveAsFound();
      throw;
    }
  }();
  // The log is cut short only while the whole new one can be found by its name, and the old
  // one is in the backup where one is asked for.
  work.ReadFromTheStart();
  if (backup) backup->MakeDurable(read);
  // Should the write-back be stopped, the work file says which log it is to finish.
  work.RecordTheLog(FullNameOr(files, sourcePath), read);
  OpenTheLog([&] { log.OpenRewrite(); }, /*forWriting=*/true);
  // The log the first pass read, as it read it: not a file saved in its place, nor one that
  // another program has added to meanwhile. Looked at right before the cut, with nothing in
  // between.
  if (log.Identity() != read) throw EInOutError(kErrorSharingViolation, kLogChangedMessage);
  // The last moment a stop leaves the log as it was.
  ThrowIfStopped(options);
  CutShort(log, read, work, backup ? &*backup : nullptr);
  WriteBack(files, work.File(), log);
  EraseWorkFileRecord(files, sourcePath);
  return summary;
}

namespace {

// The lines of the rewrite as the work file would hold them, handed on in blocks.
class StreamSink final : public PassSink {
 public:
  explicit StreamSink(const std::function<void(std::string_view)>& write) : write_(write) {}
  void Soapbox(const Text& line) override { Add(line); }
  void Line(const Text& line) override { Add(UpperAscii(line)); }
  void Finish() {
    if (!pending_.empty()) write_(pending_);
    pending_.clear();
  }

 private:
  static constexpr std::size_t kBlock = 64 * 1024;
  void Add(const Text& line) {
    pending_ += line;
    pending_ += "\r\n";
    if (pending_.size() >= kBlock) Finish();
  }
  const std::function<void(std::string_view)>& write_;
  Text pending_;
};

}  // namespace

LogSummary RewriteToStream(FileSystem& files, const Text& sourcePath, const RewriteOptions& options,
                           const std::function<void(std::string_view)>& write) {
  RequireFixedTextKeepsTheLines(options);
  {
    LineFile log(files, options.blockSize);
    OpenLogToRead(files, log, sourcePath);
    PassSink quiet;
    (void)FirstPass(log, quiet, options);
  }
  RewriteOptions handingOn = options;
  handingOn.stop = nullptr;
  LineFile log(files, options.blockSize);
  OpenLogToRead(files, log, sourcePath);
  StreamSink sink(write);
  const LogSummary summary = FirstPass(log, sink, handingOn);
  sink.Finish();
  return summary;
}

void ChangeControlGroups(FileSystem& files, const Text& sourcePath, ControlGroupMode mode,
                         const Text& fixedText) {
  RewriteOptions options;
  options.mode = mode;
  options.fixedText = fixedText;
  (void)RewriteLog(files, sourcePath, options);
}

}  // namespace logconv
