// The record of which log a work file was made for.
#include "logconv/rewrite/WorkFileRecord.h"

#include <charconv>
#include <string>
#include <string_view>

#include "logconv/base/InOutError.h"
#include "logconv/files/HostPath.h"
#include "logconv/files/LineFile.h"
#include "logconv/rewrite/WorkFileName.h"

namespace logconv {

namespace {

// The first line says what the file is to an operator who opens it; the others are read back.
Text Title() {
  // ReadWorkFileRecord compares this whole line, so a change to its words makes records already on
  // a disk count as none.
  return "Quillbeck: the log whose rewrite " + Text(kWorkFileName) + " holds";
}
constexpr std::string_view kLogName = "log: ";
constexpr std::string_view kLogFile = "log file: ";
constexpr std::string_view kWorkFile = "work file: ";

// Volume 7 and file 4211 become "7 4211", the form IdentityOf takes apart. The other members of
// the identity are not stored and keep their defaults when read back.
Text IdentityText(const FileIdentity& identity) {
  return std::to_string(identity.volume) + " " + std::to_string(identity.file);
}

// Accepts exactly two numbers with one space between them. "7 4211" is read; "7" fails because the
// text ends after the volume, "7 4211x" because something follows the file number, and two spaces
// fail because from_chars skips none. A number too large for its member fails as well.
std::optional<FileIdentity> IdentityOf(std::string_view text) {
  FileIdentity identity;
  const char* end = text.data() + text.size();
  const auto [afterVolume, volumeFailed] = std::from_chars(text.data(), end, identity.volume);
  if (volumeFailed != std::errc() || afterVolume == end || *afterVolume != ' ') return std::nullopt;
  const auto [afterFile, fileFailed] = std::from_chars(afterVolume + 1, end, identity.file);
  if (fileFailed != std::errc() || afterFile != end) return std::nullopt;
  return identity;
}

}  // namespace

bool WorkFileRecord::Names(const FileIdentity& openLog, const FileIdentity& openWork) const {
  // Size is not compared, since cutting the log short changes it while the file stays the same
  // one.
  return log.volume == openLog.volume && log.file == openLog.file &&
         work.volume == openWork.volume && work.file == openWork.file;
}

Text WorkFileRecordPathFor(const Text& sourcePath) {
  return NameBeside(sourcePath, Text(kWorkFileName) + ".quillbeck");
}

void WriteWorkFileRecord(FileSystem& files, const Text& sourcePath, const WorkFileRecord& record) {
  LineFile file(files);
  file.Bind(WorkFileRecordPathFor(sourcePath));
  file.OpenReplace();
  // OpenReplace keeps what an existing file holds, so without this the end of a longer, older
  // record would stay behind the new lines.
  file.Truncate();
  file.WriteLine(Title());
  file.WriteLine(Text(kLogName) + record.logName);
  file.WriteLine(Text(kLogFile) + IdentityText(record.log));
  file.WriteLine(Text(kWorkFile) + IdentityText(record.work));
  file.Close();
}

std::optional<WorkFileRecord> ReadWorkFileRecord(FileSystem& files, const Text& sourcePath) {
  LineFile file(files);
  file.Bind(WorkFileRecordPathFor(sourcePath));
  try {
    if (!FileIsPresent(files, file.Name())) return std::nullopt;
    file.OpenRead();
    if (file.ReadLine() != Title()) return std::nullopt;
    const Text name = file.ReadLine();
    const Text log = file.ReadLine();
    const Text work = file.ReadLine();
    // rfind with position 0 matches only at the very start of the line, so the three lines must
    // come in the order they were written.
    if (name.rfind(kLogName, 0) != 0 || log.rfind(kLogFile, 0) != 0 ||
        work.rfind(kWorkFile, 0) != 0) {
      return std::nullopt;
    }
    const auto logIdentity = IdentityOf(std::string_view(log).substr(kLogFile.size()));
    const auto workIdentity = IdentityOf(std::string_view(work).substr(kWorkFile.size()));
    if (!logIdentity || !workIdentity) return std::nullopt;
    // All that follows the label is the name, so spaces in a path survive.
    return WorkFileRecord{name.substr(kLogName.size()), *logIdentity, *workIdentity};
  } catch (const EInOutError&) {
    return std::nullopt;
  }
}

void EraseWorkFileRecord(FileSystem& files, const Text& sourcePath) noexcept {
  // Building the path can throw as well as the erasing. Both are caught, because the destructor of
  // WorkFile calls this.
  try {
    (void)files.Erase(WorkFileRecordPathFor(sourcePath));
  } catch (...) {
  }
}

}  // namespace logconv
