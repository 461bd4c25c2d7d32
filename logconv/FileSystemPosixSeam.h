// POSIX only, for tests: ways in where another program could act while the work file is being
// opened: between the look at its name and its opening (a link or a pipe put in its place),
// and between its opening and its lock (another run that held it erasing it), so that the
// open's own refusal can be seen; the moment a new work file's name is on the disk; and the
// moment between the last look at the work file's name and its erasure.
#pragma once

#include <functional>

#include "logconv/Text.h"

namespace logconv {

// Where in the work file's opening a step runs.
enum class WorkFileMoment {
  kBeforeOpen,     // after the look at its name, before it is opened
  kBeforeLock,     // after it is opened, before it is locked
  kFolderFlushed,  // a work file made by this opening: its folder has just been flushed
  kBeforeErase,    // the work file's name was seen to name it, before it is taken away
  kMovedAside,     // what had the name has just been moved aside, before it is looked at
};

// Runs step (given the work file's name) at that moment of every opening while it lives.
class ScopedWorkFileStep {
 public:
  ScopedWorkFileStep(WorkFileMoment moment, std::function<void(const Text&)> step);
  ~ScopedWorkFileStep();
  ScopedWorkFileStep(const ScopedWorkFileStep&) = delete;
  ScopedWorkFileStep& operator=(const ScopedWorkFileStep&) = delete;

 private:
  WorkFileMoment moment_;
};

}  // namespace logconv
