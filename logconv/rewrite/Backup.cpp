// The backup of a log's old bytes, made whole before it counts and never over another file.
#include "logconv/rewrite/Backup.h"

#include <chrono>
#include <string>

#include "logconv/base/InOutError.h"
#include "logconv/rewrite/FileRefusals.h"
#include "logconv/rewrite/RewriteOptions.h"
#include "logconv/rewrite/WorkFileName.h"

namespace logconv {

namespace {

Text Quoted(const Text& path) {
  return "\"" + path + "\"";
}

Text NotPlainMessage(const Text& path) {
  return "The backup " + Quoted(path) +
         " is a link, a folder or a device, or has a second name, so nothing was changed: move "
         "it away, or name another backup";
}

Text HoldsSomethingElseMessage(const Text& path) {
  return "The backup " + Quoted(path) +
         " is there already and holds something else than this log, so nothing was changed: "
         "it may be the only copy of an original log. Move it away, or name another backup";
}

// The system says only 32, or "access denied": it is the backup that is held or may not be
// written, and the log is untouched.
[[noreturn]] void ThrowOpeningRefused(const Text& path, const EInOutError& failure) {
  if (failure.ErrorCode() == kErrorSharingViolation) {
    throw EInOutError(kErrorSharingViolation,
                      "The backup " + Quoted(path) +
                          " is held open by another program, so nothing was changed: close that "
                          "program, or let it finish, and try again");
  }
  if (WritingRefused(failure)) {
    throw EInOutError(failure.ErrorCode(),
                      "The backup " + Quoted(path) +
                          " is read-only (this user may not write it, or it is on a disk that is "
                          "read-only), so nothing was changed: move it away, or name another "
                          "backup");
  }
  throw failure;
}

// A name beside the backup's that no other run takes: the new backup is written there first.
Text PartName(const Text& path) {
  const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
  return path + ".part-" + std::to_string(now);
}

}  // namespace

LogBackup::LogBackup(FileSystem& files, const Text& backupPath, const Text& sourcePath,
                     std::size_t blockSize)
    : files_(files),
      path_(backupPath),
      sourcePath_(sourcePath),
      blockSize_(blockSize),
      file_(files, blockSize) {}

bool LogBackup::SomethingIsThere() {
  EntryKind kind = EntryKind::kNothing;
  const std::int32_t looked = files_.LookAtEntry(path_, kind);
  if (looked == kErrorFileNotFound || looked == kErrorPathNotFound) return false;
  return looked != 0 || kind != EntryKind::kNothing;
}

LogBackup::~LogBackup() {
  if (!made_ || kept_) return;
  try {
    file_.EraseFile();
  } catch (const EInOutError&) {
  }
}

void LogBackup::Keep() noexcept {
  kept_ = true;
  try {
    file_.Close();
  } catch (const EInOutError&) {
    // It was made durable before the log was cut short; closing adds nothing to that.
  }
}

void LogBackup::RequireNeitherWorkFileNorLog(const FileIdentity& read) {
  bool workFile = false;
  if (const auto error = files_.SamePlace(path_, WorkFilePathFor(sourcePath_), workFile)) {
    throw EInOutError(error);
  }
  if (workFile) {
    throw EInOutError(kErrorFileExists, "The backup " + Quoted(path_) +
                                            " would be the work file \"" + kWorkFileName +
                                            "\" itself, so nothing was changed: name another "
                                            "backup");
  }
  if (!SomethingIsThere()) return;
  // Another name of the log, or a link to it: the backup would be cut short with the log.
  try {
    LineFile named(files_, blockSize_);
    named.Bind(path_);
    named.OpenRead();
    const FileIdentity found = named.Identity();
    if (found.volume == read.volume && found.file == read.file) {
      throw EInOutError(kErrorFileExists, "The backup " + Quoted(path_) +
                                              " is the log itself under another name, so "
                                              "nothing was changed: name another backup");
    }
  } catch (const EInOutError& failure) {
    if (failure.ErrorCode() == kErrorFileExists) throw;
  }
}

void LogBackup::RequireTheLogsBytesIn(LineFile& backup) {
  LineFile log(files_, blockSize_);
  log.Bind(sourcePath_);
  log.OpenRead();
  if (!backup.SameBytesAs(log))
    throw EInOutError(kErrorFileExists, HoldsSomethingElseMessage(path_));
}

void LogBackup::Check(const FileIdentity& read) {
  RequireNeitherWorkFileNorLog(read);
  if (!SomethingIsThere()) return;
  EntryKind kind = EntryKind::kNothing;
  if (files_.LookAtEntry(path_, kind) != 0 || kind != EntryKind::kFile) {
    throw EInOutError(kErrorFileExists, NotPlainMessage(path_));
  }
  // Opened for writing, as the run opens it to keep it, and asked in the run's order: another
  // program's hold or no right to write first, then what the file is and what it holds.
  LineFile backup(files_, blockSize_);
  backup.Bind(path_);
  try {
    backup.OpenRewrite();
  } catch (const EInOutError& failure) {
    ThrowOpeningRefused(path_, failure);
  }
  if (backup.Identity().names != 1) throw EInOutError(kErrorFileExists, NotPlainMessage(path_));
  backup.RewindForReading();
  RequireTheLogsBytesIn(backup);
}

void LogBackup::Prepare(const FileIdentity& read) {
  RequireNeitherWorkFileNorLog(read);
  if (!SomethingIsThere()) return;
  file_.Bind(path_);
  try {
    file_.OpenReplace();
  } catch (const EInOutError& failure) {
    if (failure.ErrorCode() != kErrorFileExists) ThrowOpeningRefused(path_, failure);
    throw EInOutError(kErrorFileExists, NotPlainMessage(path_));
  }
  if (file_.CreatedByOpen()) {
    // Gone since it was seen: nothing is there to keep, and this run makes its own.
    file_.EraseFile();
    return;
  }
  file_.RewindForReading();
  RequireTheLogsBytesIn(file_);
  foundWhole_ = true;
}

void LogBackup::MakeDurable(const FileIdentity& read) {
  try {
    if (foundWhole_) {
      // Held since it was compared, so it still holds the log's bytes: only made durable.
      file_.RewindForWriting();
      file_.Flush();
      return;
    }
    CopyTheLog(read);
  } catch (const EInOutError& failure) {
    if (failure.ErrorCode() == kErrorSharingViolation || failure.ErrorCode() == kErrorFileExists) {
      throw;
    }
    throw EInOutError(failure.ErrorCode(), "The backup " + Quoted(path_) + " could not be made (" +
                                               failure.Message() + "), so the log was not changed");
  }
}

void LogBackup::CopyTheLog(const FileIdentity& read) {
  {
    LineFile original(files_, blockSize_);
    original.Bind(sourcePath_);
    original.OpenRead();
    if (original.Identity() != read) {
      throw EInOutError(kErrorSharingViolation, kLogChangedMessage);
    }
    file_.Bind(PartName(path_));
    file_.OpenWriteFresh();
    made_ = true;
    original.CopyBytesTo(file_);
    // Nobody may read the old log through its backup who could not read the log.
    file_.TakePermissionsOf(original);
  }
  file_.Flush();
  try {
    file_.RenameTo(path_);
  } catch (const EInOutError& failure) {
    if (failure.ErrorCode() != kErrorFileExists) throw;
    throw EInOutError(kErrorFileExists, HoldsSomethingElseMessage(path_));
  }
}

}  // namespace logconv
