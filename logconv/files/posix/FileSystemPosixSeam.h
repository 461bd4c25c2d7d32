// POSIX only, for tests: ways in where another program could act while a held file is being
// opened or erased: between the look at its name and its opening (a link or a pipe put in its
// place), between its opening and its lock (another run that held it erasing it), the moment a
// new file's name is on the disk, and the moments between the last look at its name and its
// erasure. They are reached only through a file layer a test makes for itself; the program's
// own has no steps.
#pragma once

#include <functional>
#include <memory>

#include "logconv/base/Text.h"
#include "logconv/files/FileSystem.h"

namespace logconv {

// Where in the held file's opening or erasure a step runs.
enum class WorkFileMoment {
  kBeforeOpen,     // after the look at its name, before it is opened
  kBeforeLock,     // after it is opened, before it is locked
  kFolderFlushed,  // a file made by this opening: its folder has just been flushed
  kBeforeErase,    // its name was seen to name it, before it is taken away
  kMovedAside,     // what had the name has just been moved aside, before it is looked at
};

// The steps of a test, each given the file's name, by moment.
struct WorkFileSteps {
  std::function<void(const Text&)> at[5];

  std::function<void(const Text&)>& operator[](WorkFileMoment moment) {
    return at[static_cast<int>(moment)];
  }
  void Run(WorkFileMoment moment, const Text& name) const {
    if (const auto& step = at[static_cast<int>(moment)]) step(name);
  }
};

// The POSIX file layer, running steps (which must outlive it) at their moments.
std::unique_ptr<FileSystem> PosixFileSystemWithSteps(const WorkFileSteps& steps);

}  // namespace logconv
