// A run's turn on a folder's work file among the runs of quillbeck-cli on this machine: one
// implementation per platform, in the host's file layer.
#pragma once

#include <functional>
#include <memory>

#include "logconv/base/Text.h"

namespace logconv {

// While it lives, this run has its turn: it waits, for as long as it takes, until no other run
// has it, and calls waitingLong once when that takes more than a second. A folder that may be
// written but not read takes turns too; one that cannot be found at all is nobody's to wait
// for, and the rewrite then meets what is wrong with it. The system gives the turn up with the
// run, however the run ends. The wait ends at once, without the turn, once stopped answers true.
class FolderTurn {
 public:
  FolderTurn(
      const Text& folder, const std::function<void()>& waitingLong,
      const std::function<bool()>& stopped = [] { return false; });
  ~FolderTurn();
  FolderTurn(const FolderTurn&) = delete;
  FolderTurn& operator=(const FolderTurn&) = delete;

 private:
  // What holds the turn: a folder's lock or a name (POSIX), a named mutex (Windows); none when
  // there is nobody to wait for.
  struct Held;
  std::unique_ptr<Held> held_;
};

}  // namespace logconv
