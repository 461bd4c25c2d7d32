// The end of every rewrite: refilling the log from the work file, and making sure of it.
#include "logconv/rewrite/WriteBack.h"

#include "logconv/base/InOutError.h"
#include "logconv/rewrite/RewriteOptions.h"
#include "logconv/rewrite/WorkFileName.h"

namespace logconv {

Text LogIncompleteMessage(const Text& cause) {
  return cause + ". The log is incomplete now, but the whole new log is in \"" +
         Text(kWorkFileName) +
         "\" beside it: once the cause is put right, move that file over the log (it starts "
         "like the log and has the \"SOAPBOX:\" line)";
}

namespace {

// A failure of the write-back whose words say already where the whole new log is.
class ToldWhereTheNewLogIs : public EInOutError {
 public:
  using EInOutError::EInOutError;
};

Text LogSavedMeanwhileMessage() {
  return "Another program saved the log while Quillbeck wrote it back, so the log holds that "
         "program's version now, and Quillbeck's whole new log is in \"" +
         Text(kWorkFileName) +
         "\" beside it. Look at both, and move that file over the log if it is the one to keep";
}

Text LogMovedMeanwhileMessage() {
  return "The log was written back whole, but its name no longer names it: it was renamed or "
         "moved, or its folder was, while Quillbeck wrote it back. The log is complete under its "
         "new name, and \"" +
         Text(kWorkFileName) + "\" beside it holds the same new log and may be deleted";
}

Text LogMixedMessage() {
  return "Another program wrote to the log while Quillbeck wrote it back, so the log holds a "
         "mix of both now. Quillbeck's whole new log is in \"" +
         Text(kWorkFileName) +
         "\" beside it: close the program that writes the log, look at both, and move that "
         "file over the log if it is the one to keep";
}

Text WorkFileLeftMessage(const EInOutError& failure, const Text& leftAs) {
  if (!leftAs.empty()) {
    return "The log was rewritten, but another program put a file named \"" + Text(kWorkFileName) +
           "\" beside it just as Quillbeck erased its work file: that "
           "file was left as it is, under the name \"" +
           leftAs + "\"";
  }
  if (failure.ErrorCode() == kErrorFileInvalid) {
    return "The log was rewritten, but \"" + Text(kWorkFileName) +
           "\" beside it is no longer the work file Quillbeck made: another program put a file "
           "of that name there, so it was left as it is";
  }
  return "The log was rewritten, but the work file \"" + Text(kWorkFileName) +
         "\" beside it could not be erased (" + failure.Message() +
         "). It holds a copy of the new log and may be deleted";
}

// The work file already holds every line in its final form, ending in CR LF, so its bytes go
// back as they stand.
void Refill(LineFile& work, LineFile& log) {
  work.CopyLinesTo(log);
  log.Flush();
}

// The bytes on the disk are what the work file holds, and they are the log: not a file that
// another program renamed away while saving its own version under the log's name, nor one it
// wrote into at the same time. Bytes it added meanwhile, ignoring the hold, stand past the new
// content or among it (the log's writes go to its end, so they cover none), and differ. Read
// back from the system's cache, this costs little beside the flush.
void RequireWrittenBack(LineFile& work, LineFile& log) {
  log.RewindForReading();
  work.RewindForReading();
  if (!log.SameBytesAs(work)) throw ToldWhereTheNewLogIs(kErrorSharingViolation, LogMixedMessage());
  try {
    log.RequireStillNamed();
  } catch (const EInOutError& failure) {
    // Another file by the log's name: a save by another program. Nothing by it, or no folder
    // of it any more: the file written, whole, has gone elsewhere with its name or its folder.
    if (failure.ErrorCode() == kErrorFileInvalid) {
      throw ToldWhereTheNewLogIs(kErrorSharingViolation, LogSavedMeanwhileMessage());
    }
    if (failure.ErrorCode() == kErrorFileNotFound || failure.ErrorCode() == kErrorPathNotFound) {
      throw ToldWhereTheNewLogIs(kErrorSharingViolation, LogMovedMeanwhileMessage());
    }
    throw;
  }
}

}  // namespace

void WriteBack(LineFile& work, LineFile& log) {
  try {
    Refill(work, log);
    RequireWrittenBack(work, log);
    log.Close();
  } catch (const ToldWhereTheNewLogIs&) {
    throw;
  } catch (const EInOutError& failure) {
    throw EInOutError(failure.ErrorCode(), LogIncompleteMessage(failure.Message()));
  }
  Text leftAs;
  try {
    work.EraseFile(&leftAs);
  } catch (const EInOutError& failure) {
    throw EInOutError(failure.ErrorCode(), WorkFileLeftMessage(failure, leftAs));
  }
}

}  // namespace logconv
