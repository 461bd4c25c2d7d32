// The backup of a log's old bytes: one that is there is never replaced, and a new one counts
// only once it is whole on the disk under its name.
#pragma once

#include <cstddef>

#include "logconv/base/Text.h"
#include "logconv/files/FileSystem.h"
#include "logconv/files/LineFile.h"

namespace logconv {

class LogBackup {
 public:
  LogBackup(FileSystem& files, const Text& backupPath, const Text& sourcePath,
            std::size_t blockSize);
  LogBackup(const LogBackup&) = delete;
  LogBackup& operator=(const LogBackup&) = delete;
  // A backup this run made, and did not Keep, goes again with the run's failure.
  ~LogBackup();

  // Before anything is touched, with the log open as read: refuses with 80 a backup name that
  // is the work file or the log itself, an entry that is no plain file with one name, and a
  // file that holds anything but exactly the log's bytes. A backup that holds them is taken as
  // it is, and held.
  void Prepare(const FileIdentity& read);
  // What Prepare would refuse, found without making, holding or changing anything.
  void Check(const FileIdentity& read);
  // Once the first pass is done: the log's bytes, from the very log the first pass read, go
  // onto the disk under the backup's name; a new backup is written under a name of its own
  // beside it, made durable, and only then given the backup's name, never over another file.
  // A failure names the backup and says that the log was not changed.
  void MakeDurable(const FileIdentity& read);
  // The log has been cut short: the backup is the old log's only copy now, and stays.
  void Keep() noexcept;

 private:
  void CopyTheLog(const FileIdentity& read);
  // Refuses a backup name that is the work file's, or another name of the log.
  void RequireNeitherWorkFileNorLog(const FileIdentity& read);
  // Refuses (80) a backup, open for reading at its first byte, that holds anything but
  // exactly the log's bytes.
  void RequireTheLogsBytesIn(LineFile& backup);

  // Whether an entry of the backup's name is there at all, a dangling link included; what
  // cannot be looked at is taken as there, and opening it says what it is.
  bool SomethingIsThere();

  FileSystem& files_;
  Text path_;
  Text sourcePath_;
  std::size_t blockSize_;
  LineFile file_;
  // Whether a backup with the log's bytes was there already, held since Prepare.
  bool foundWhole_ = false;
  // Whether this run put a file at the backup's name (or under its own name beside it).
  bool made_ = false;
  bool kept_ = false;
};

}  // namespace logconv
