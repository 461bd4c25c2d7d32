// The record beside a work file of the log it is a rewrite of. It is on the disk before the log
// is cut short, so that a write-back that was stopped is finished only into its own log, and
// never into another log of the folder that merely begins as that rewrite does (an empty one
// begins so).
#pragma once

#include <cstddef>
#include <optional>

#include "logconv/base/Text.h"
#include "logconv/files/FileSystem.h"

namespace logconv {

// Which log a work file was made for: the files by their identities (volume and file, which a
// file keeps when it is cut short, written again or renamed), and the log's full name when the
// run began, for the words.
struct WorkFileRecord {
  Text logName;
  FileIdentity log;
  FileIdentity work;

  // Whether it names this log and this work file, by what they are, not by their names.
  bool Names(const FileIdentity& openLog, const FileIdentity& openWork) const;
};

// Its name: the work file's, followed by ".quillbeck", beside it.
Text WorkFileRecordPathFor(const Text& sourcePath);

// Puts the record beside the log at sourcePath, over an earlier one, whole and on the disk
// before it returns. An entry there that is no plain file is refused with 80 and left as it is.
void WriteWorkFileRecord(FileSystem& files, const Text& sourcePath, const WorkFileRecord& record);

// The record beside the log at sourcePath; nothing when there is none, or when what is there
// cannot be read as one.
std::optional<WorkFileRecord> ReadWorkFileRecord(FileSystem& files, const Text& sourcePath);

// Takes the record away, once its work file is gone; one that is not there, or cannot be
// erased, is let be: without its work file it guards nothing.
void EraseWorkFileRecord(FileSystem& files, const Text& sourcePath) noexcept;

}  // namespace logconv
