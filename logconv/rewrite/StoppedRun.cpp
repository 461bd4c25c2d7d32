// Finishing a run that was stopped while it wrote the log back.
#include "logconv/rewrite/StoppedRun.h"

#include "logconv/base/InOutError.h"
#include "logconv/files/FileSystem.h"
#include "logconv/rewrite/RewriteOptions.h"
#include "logconv/rewrite/WorkFileName.h"
#include "logconv/rewrite/WorkFileRecord.h"
#include "logconv/rewrite/WriteBack.h"

namespace logconv {

// Judges what a stopped run left behind, with the log and the work file both open throughout, and
// then takes one of two ways. If the log was already written back, only the work file and its
// record are erased; if the write-back was cut off, the log is emptied and filled again from the
// work file. The refusals made here all come before the log is truncated, since from then on the
// work file is the only whole copy.
Leftover FinishStoppedRewrite(FileSystem& files, const Text& sourcePath, std::size_t blockSize,
                              const Text& program) {
  LineFile log(files, blockSize);
  LineFile work(files, blockSize);
  log.Bind(sourcePath);
  work.Bind(WorkFilePathFor(sourcePath));
  if (!FileIsPresent(files, work.Name())) {
    throw EInOutError(kErrorFileExists, "There is no \"" + Text(kWorkFileName) +
                                            "\" beside the log, so there is no stopped run to "
                                            "finish. Nothing was changed");
  }
  log.OpenRewrite();
  work.OpenReplace();
  // The file was there a moment ago, but this open had to make a new one. That empty file is taken
  // away again, so that it is not left lying as a work file.
  if (work.CreatedByOpen()) {
    work.EraseFile();
    throw EInOutError(kErrorFileExists, "The work file \"" + Text(kWorkFileName) +
                                            "\" went away meanwhile. Nothing was changed");
  }
  const FileIdentity held = log.Identity();
  log.RewindForReading();
  work.RewindForReading();
  Text otherLog;
  const Leftover leftover = JudgeLeftover(files, sourcePath, log, work, otherLog);
  if (leftover == Leftover::kWrittenBack) {
    log.Close();
    work.EraseFile();
    EraseWorkFileRecord(files, sourcePath);
    return leftover;
  }
  if (leftover != Leftover::kStoppedWriteBack) {
    throw EInOutError(kErrorFileExists,
                      leftover == Leftover::kUnknown
                          ? "The log is not the beginning of the work file \"" +
                                Text(kWorkFileName) +
                                "\", or that file is no whole rewrite, so Quillbeck cannot tell "
                                "which copy is whole, and nothing was changed: look at both"
                          : LeftoverMessage(leftover, sourcePath, program, otherLog));
  }
  log.RewindForWriting();
  // Held since it was looked at: nothing can have changed it, but a log cut short is never
  // cut again unless it is surely the one looked at.
  if (log.Identity() != held) {
    throw EInOutError(kErrorSharingViolation,
                      "The log was changed by another program while Quillbeck looked at it, so "
                      "nothing was changed");
  }
  log.Truncate();
  // The judging may have left the reading position anywhere, and the refill has to start at the
  // first byte.
  work.RewindForReading();
  WriteBack(files, work, log);
  // WriteBack erases the work file as its last step and throws if anything fails. The record
  // therefore outlasts a failed refill, and still says which log the work file belongs to.
  EraseWorkFileRecord(files, sourcePath);
  return leftover;
}

}  // namespace logconv
