// The end of every rewrite: refilling the log from the work file, and making sure of it.
#include "logconv/rewrite/WriteBack.h"

#include <algorithm>
#include <string>

#include "logconv/base/ByteScan.h"
#include "logconv/base/InOutError.h"
#include "logconv/files/HostPath.h"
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

// What the log holds that the run did not write: the bytes between the longest beginning and
// the longest end it shares with the work file. Read whole, which only a write-back that met
// another program's bytes pays for.
struct ForeignBytes {
  std::size_t at = 0;     // where they begin in the log
  std::int64_t line = 1;  // the line of the log they begin in
  Text bytes;
  bool inserted = false;   // every byte of the run's is there too, in order, around them
  bool wholeFile = false;  // nothing of the run's is there at its beginning or its end
};

Text AllBytesOf(LineFile& file) {
  file.RewindForReading();
  Text bytes;
  char block[64 * 1024];
  while (const std::size_t got = file.ReadBytes(block, sizeof block)) bytes.append(block, got);
  return bytes;
}

ForeignBytes ForeignBytesIn(LineFile& log, LineFile& work) {
  const Text held = AllBytesOf(log);
  const Text written = AllBytesOf(work);
  const std::size_t shorter = std::min(held.size(), written.size());
  std::size_t front = 0;
  while (front < shorter && held[front] == written[front]) ++front;
  std::size_t back = 0;
  while (back < shorter - front &&
         held[held.size() - 1 - back] == written[written.size() - 1 - back]) {
    ++back;
  }
  ForeignBytes foreign;
  foreign.inserted = front + back == written.size();
  foreign.wholeFile = front == 0 && back == 0;
  // Added bytes that begin as the run's next line does (both are contact lines) show up a few
  // bytes late, and the bytes found would be turned round; slid back, they begin where a line
  // begins, as a logger adds them.
  const std::size_t length = held.size() - front - back;
  if (foreign.inserted) {
    while (front > 0 && held[front - 1] != kLf && held[front - 1] == held[front - 1 + length]) {
      --front;
    }
  }
  foreign.at = front;
  foreign.line =
      1 + std::count(held.begin(), held.begin() + static_cast<std::ptrdiff_t>(front), kLf);
  foreign.bytes = held.substr(front, length);
  return foreign;
}

// Puts bytes into a new file beside the log, under a name that takes nothing's place; answers
// that name.
Text KeepBeside(FileSystem& files, const Text& logName, const Text& bytes) {
  const Text base = NameBeside(logName, LeafPartOf(logName) + ".from-another-program");
  for (int attempt = 1; attempt <= 100; ++attempt) {
    const Text name = attempt == 1 ? base : base + "-" + std::to_string(attempt);
    LineFile kept(files);
    kept.Bind(name);
    try {
      kept.OpenWriteFresh();
    } catch (const EInOutError& failure) {
      if (failure.ErrorCode() == kErrorFileExists) continue;
      throw;
    }
    kept.WriteBytes(bytes);
    kept.Close();
    return name;
  }
  throw EInOutError(kErrorFileExists);
}

// The words for a log that holds bytes another program wrote while it was written back: where
// they stood, where they are kept, and what to do; nothing of either side is lost.
Text LogMixedMessage(FileSystem& files, LineFile& log, LineFile& work) {
  const ForeignBytes foreign = ForeignBytesIn(log, work);
  const Text newLog = "Quillbeck's whole new log is in \"" + Text(kWorkFileName) + "\" beside it";
  if (foreign.wholeFile) {
    return "Another program wrote a file of its own over the log while Quillbeck wrote it back, "
           "so the log holds that program's file now, left as it is, and " +
           newLog + ". Look at both, and move that file over the log if it is the one to keep";
  }
  Text kept;
  try {
    kept = LeafPartOf(KeepBeside(files, log.Name(), foreign.bytes));
  } catch (const EInOutError&) {
    // Still in the log, where the words say they are.
    kept.clear();
  }
  const Text where = std::to_string(foreign.bytes.size()) + " bytes at byte " +
                     std::to_string(foreign.at + 1) + " (line " + std::to_string(foreign.line) +
                     ") of the log";
  const Text keptWords = kept.empty() ? Text(", where they still are")
                                      : ", and they were kept in \"" + kept + "\" too";
  if (foreign.inserted) {
    return "Another program added to the log while Quillbeck wrote it back: its " + where +
           " stand among Quillbeck's" + keptWords + ". " + newLog +
           ": close the program that writes the log, move that file over the log, and add those "
           "bytes where they belong (at its end, where that program was adding)";
  }
  return "Another program wrote into the log while Quillbeck wrote it back: the " + where +
         " are that program's, not Quillbeck's" + keptWords + ". " + newLog +
         ": close the program that writes the log, look at both, and move that file over the "
         "log if it is the one to keep";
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
void RequireWrittenBack(FileSystem& files, LineFile& work, LineFile& log) {
  if (!log.HoldsSameBytesAs(work)) {
    throw ToldWhereTheNewLogIs(kErrorSharingViolation, LogMixedMessage(files, log, work));
  }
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

void WriteBack(FileSystem& files, LineFile& work, LineFile& log) {
  try {
    Refill(work, log);
    RequireWrittenBack(files, work, log);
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
