// The work file beside the log.
#include "logconv/rewrite/WorkFile.h"

#include "logconv/base/InOutError.h"
#include "logconv/rewrite/FileRefusals.h"
#include "logconv/rewrite/FirstPass.h"
#include "logconv/rewrite/Leftover.h"
#include "logconv/rewrite/RewriteOptions.h"
#include "logconv/rewrite/WorkFileRecord.h"

namespace logconv {

// Checks the place of the work file and then holds that file for one run. LookAtWorkFilePlace only
// looks and throws, while the constructor really opens the file and waits when another program
// holds it. RecordTheLog has to come before Keep: until Keep is called, the destructor removes the
// record and erases or abandons the file, and afterwards it touches neither.
void LookAtWorkFilePlace(FileSystem& files, const Text& sourcePath, std::size_t blockSize,
                         const Text& program) {
  EntryKind kind = EntryKind::kNothing;
  const std::int32_t looked = files.LookAtEntry(WorkFilePathFor(sourcePath), kind);
  // A folder on the way that is not there holds no work file either.
  if (looked == kErrorFileNotFound || looked == kErrorPathNotFound) return;
  // What cannot be looked at is not taken for an empty place: a run would meet it.
  if (looked != 0) kind = EntryKind::kOther;
  switch (kind) {
    case EntryKind::kNothing:
      return;
    case EntryKind::kFolder:
      throw WorkFileIsAFolder();
    case EntryKind::kFile:
      break;
    case EntryKind::kOther:
      throw EInOutError(kErrorFileExists, LeftoverMessage(Leftover::kUnknown, sourcePath, program));
  }
  LineFile log(files, blockSize);
  LineFile work(files, blockSize);
  // Set beforehand to the most cautious words, so that a failure to open or judge the files still
  // ends in a refusal below.
  Text words = LeftoverMessage(Leftover::kUnknown, sourcePath, program);
  try {
    work.Bind(WorkFilePathFor(sourcePath));
    work.OpenPeek();
    const FileIdentity found = work.Identity();
    // An empty file with a single name is no obstacle. One with a second name is refused whatever
    // it holds, before the log is opened.
    if (found.names == 1 && found.size == 0) return;
    if (found.names != 1) throw EInOutError(kErrorFileExists, words);
    log.Bind(sourcePath);
    log.OpenPeek();
    Text otherLog;
    const Leftover leftover = JudgeLeftover(files, sourcePath, log, work, otherLog);
    words = LeftoverMessage(leftover, sourcePath, program, otherLog);
  } catch (const EInOutError& failure) {
    // A file held by another program is reported as that, not as a leftover. Other failures go on
    // to the refusal below, with the words as they stand.
    if (failure.ErrorCode() == kErrorSharingViolation) throw;
  }
  throw EInOutError(kErrorFileExists, words);
}

WorkFile::WorkFile(FileSystem& files, const Text& sourcePath, const RewriteOptions& options)
    : files_(files), sourcePath_(sourcePath), file_(files, options.blockSize) {
  file_.Bind(WorkFilePathFor(sourcePath));
  Clock& clock = *options.clock;
  // The limit is tested only after a failed try, so a wait of 0 still gives one try. With a wait
  // of 50, and tries that take no time, they come at 0, 20, 40 and 60, and the last one gives up.
  const std::int64_t giveUp = clock.SteadyMilliseconds() + options.workFileWaitMilliseconds;
  for (;;) {
    try {
      file_.OpenWriteFresh();
      return;
    } catch (const EInOutError& failure) {
      if (failure.ErrorCode() == kErrorFileExists) {
        throw EInOutError(kErrorFileExists,
                          DescribeLeftover(files, sourcePath, options.blockSize, options.program));
      }
      if (WritingRefused(failure)) {
        EntryKind kind = EntryKind::kNothing;
        // A folder by that name can be refused just as a protected place is, so the entry is
        // looked at to choose the right words.
        if (files.LookAtEntry(file_.Name(), kind) == 0 && kind == EntryKind::kFolder) {
          throw WorkFileIsAFolder();
        }
        throw WorkFilePlaceRefused(failure);
      }
      if (failure.ErrorCode() != kErrorSharingViolation) throw;
      // A stop ends the wait at once, with nothing made.
      ThrowIfStopped(options);
      if (clock.SteadyMilliseconds() >= giveUp) throw WorkFileHeld();
      clock.Pause(20);
    }
  }
}

WorkFile::~WorkFile() {
  if (kept_) return;
  if (recorded_) EraseWorkFileRecord(files_, sourcePath_);
  // An exception leaving a destructor would end the program, so failures stop here.
  try {
    // Only a file that was already there is left in place; one made by this run is erased even
    // after LeaveAsFound.
    if (leaveAsFound_ && !file_.CreatedByOpen()) {
      file_.Abandon();
    } else {
      file_.EraseFile();
    }
  } catch (const EInOutError&) {
  }
}

void WorkFile::RecordTheLog(const Text& logName, const FileIdentity& read) {
  // Set before the writing starts, so that the destructor also removes a record that was only
  // partly written.
  recorded_ = true;
  try {
    WriteWorkFileRecord(files_, sourcePath_, WorkFileRecord{logName, read, file_.Identity()});
  } catch (const EInOutError& failure) {
    if (WritingRefused(failure)) {
      throw WorkFilePlaceRefused(failure);
    }
    throw;
  }
}

void WorkFile::ReadFromTheStart() {
  file_.RewindForReading();
  try {
    file_.RequireStillNamed();
  } catch (const EInOutError& failure) {
    if (failure.ErrorCode() != kErrorFileInvalid) throw;
    throw EInOutError(kErrorFileInvalid,
                      "Another program put a file in the place of the work file \"" +
                          Text(kWorkFileName) +
                          "\" while Quillbeck wrote it, so nothing was changed. That file was "
                          "left as it is: look at it, move it away, and try again");
  }
}

}  // namespace logconv
