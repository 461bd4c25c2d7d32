// The work file beside the log.
#include "logconv/rewrite/WorkFile.h"

#include <filesystem>
#include <system_error>

#include "logconv/base/InOutError.h"
#include "logconv/rewrite/RewriteOptions.h"
#include "logconv/rewrite/StoppedRun.h"
#include "logconv/system/HostText.h"

namespace logconv {

void LookAtWorkFilePlace(const Text& sourcePath, std::size_t blockSize) {
  const auto path = PathOf(WorkFilePathFor(sourcePath));
  std::error_code failed;
  const auto status = std::filesystem::symlink_status(path, failed);
  switch (status.type()) {
    case std::filesystem::file_type::not_found:
      return;
    case std::filesystem::file_type::directory:
      throw EInOutError(kErrorAccessDenied);
    case std::filesystem::file_type::regular:
      break;
    default:
      throw EInOutError(kErrorFileExists, LeftoverMessage(Leftover::kUnknown, sourcePath));
  }
  LineFile log(blockSize);
  LineFile work(blockSize);
  Text words = LeftoverMessage(Leftover::kUnknown, sourcePath);
  try {
    work.Bind(WorkFilePathFor(sourcePath));
    work.OpenRead();
    const FileIdentity found = work.Identity();
    if (found.names == 1 && found.size == 0) return;
    if (found.names != 1) throw EInOutError(kErrorFileExists, words);
    log.Bind(sourcePath);
    log.OpenRead();
    words = LeftoverMessage(LeftoverOf(log, work), sourcePath);
  } catch (const EInOutError& failure) {
    if (failure.ErrorCode() == kErrorSharingViolation) throw;
  }
  throw EInOutError(kErrorFileExists, words);
}

WorkFile::WorkFile(const Text& sourcePath, const RewriteOptions& options)
    : file_(options.blockSize) {
  file_.Bind(WorkFilePathFor(sourcePath));
  Clock& clock = *options.clock;
  const std::int64_t giveUp = clock.SteadyMilliseconds() + options.workFileWaitMilliseconds;
  for (;;) {
    try {
      file_.OpenWriteFresh();
      return;
    } catch (const EInOutError& failure) {
      if (failure.ErrorCode() == kErrorFileExists) {
        throw EInOutError(kErrorFileExists, DescribeLeftover(sourcePath, options.blockSize));
      }
      if (failure.ErrorCode() != kErrorSharingViolation) throw;
      if (clock.SteadyMilliseconds() >= giveUp) throw WorkFileHeld();
      clock.Pause(20);
    }
  }
}

WorkFile::~WorkFile() {
  if (kept_) return;
  try {
    if (leaveAsFound_ && !file_.CreatedByOpen()) {
      file_.Abandon();
    } else {
      file_.EraseFile();
    }
  } catch (const EInOutError&) {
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
