// The work file a rewrite copies the converted log into: its place beside the log, what a run
// may find there, and the file itself, which goes again unless the run says it must stay.
#pragma once

#include <cstddef>
#include <string_view>

#include "logconv/base/InOutError.h"
#include "logconv/base/Text.h"
#include "logconv/cabrillo/PassSink.h"
#include "logconv/files/FileSystem.h"
#include "logconv/files/LineFile.h"
#include "logconv/rewrite/RewriteOptions.h"
#include "logconv/rewrite/WorkFileName.h"

namespace logconv {

// The work file was held by another program for the whole wait: 32, as the system says it.
// Told apart by its kind, so that quillbeck-cli can say which file was held.
class WorkFileHeld : public EInOutError {
 public:
  WorkFileHeld() : EInOutError(kErrorSharingViolation) {}
};

// What opening the work file would refuse, found without making, holding or changing
// anything: an entry that is no plain file, has a second name, or holds data (80, in words
// that say what an earlier run left).
// program is the command the words give for finishing a stopped run.
void LookAtWorkFilePlace(FileSystem& files, const Text& sourcePath, std::size_t blockSize,
                         const Text& program);

// The work file of one run, open and held from its opening to its end. Unless Keep was
// called, it goes when the run does, erased while its name still names it: the log is whole
// then, and the file is nobody's copy of anything. Whatever that meets is not told, since the
// run's own failure is.
class WorkFile final : public PassSink {
 public:
  // Opens it beside the log, never over a "temp.txt" that holds data (80, in words that say
  // what it holds); while another program holds it, tries again for the options' wait.
  WorkFile(FileSystem& files, const Text& sourcePath, const RewriteOptions& options);
  ~WorkFile() override;
  WorkFile(const WorkFile&) = delete;
  WorkFile& operator=(const WorkFile&) = delete;

  void Soapbox(const Text& line) override { file_.WriteLine(line); }
  void Line(const Text& line) override { file_.WriteLineUpperCased(line); }

  // Done writing: read back from its first byte, while its name still names it (else
  // kErrorFileInvalid, in words that say that another program's file stands there).
  void ReadFromTheStart();
  // The log is refused before it is touched: one this run made goes as it would, one it found
  // empty is left empty, as it was found.
  void LeaveAsFound() noexcept { leaveAsFound_ = true; }
  // Before the log is cut short: puts the record beside this file of the log it was made for,
  // the log open as read (by its full name logName), on the disk. It goes with this file, unless
  // Keep was called.
  void RecordTheLog(const Text& logName, const FileIdentity& read);
  // The log has been cut short: this file holds the only whole copy of the new log, and
  // stays, whatever happens next.
  void Keep() noexcept { kept_ = true; }
  LineFile& File() { return file_; }

 private:
  FileSystem& files_;
  Text sourcePath_;
  LineFile file_;
  bool recorded_ = false;
  bool kept_ = false;
  bool leaveAsFound_ = false;
};

}  // namespace logconv
