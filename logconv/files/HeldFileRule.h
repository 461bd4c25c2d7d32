// What an entry opened to be held as a file of the run's own (the work file, a new backup)
// must be, on every system; each system's file layer says what it found, this says whether it
// may be held.
#pragma once

#include <cstdint>

namespace logconv {

// What the system says of the opened entry, looked at through its handle.
struct OpenedEntry {
  // A plain file: no folder, link, junction, device, pipe or socket.
  bool plainFile = false;
  std::uint64_t size = 0;
  // How many names reach it; 0 once it has been erased while open.
  std::uint64_t names = 0;
};

enum class HoldVerdict {
  kHold,
  // Not a file to write into, or one that may be somebody's data: refused (80).
  kRefuse,
  // Erased by another run that held it, just before this one opened it: that run was first,
  // and this one waits its turn as for any file in use (32).
  kErasedMeanwhile,
};

// A plain file with one name, empty unless it may hold data (a backup to be replaced).
constexpr HoldVerdict JudgeToHold(const OpenedEntry& entry, bool mayHoldData) {
  if (!entry.plainFile) return HoldVerdict::kRefuse;
  if (entry.names == 0) return HoldVerdict::kErasedMeanwhile;
  if (entry.names != 1 || (entry.size != 0 && !mayHoldData)) return HoldVerdict::kRefuse;
  return HoldVerdict::kHold;
}

}  // namespace logconv
