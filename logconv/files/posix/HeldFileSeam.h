// The moments in the opening and erasure of a file the run holds where another program could
// act: between the look at its name and its opening (a link or a pipe put in its place),
// between its opening and its lock (another run that held it erasing it), the moment a new
// file's name is on the disk, and the moments between the last look at its name and its
// erasure. POSIX only.
//
// In the program a moment is nothing at all. The tests build this file layer a second time with
// QUILLBECK_HELD_FILE_SEAM defined and a ReachHeldFileMoment of their own, which runs a test's
// step there, as another program would act.
#pragma once

#include "logconv/base/Text.h"

namespace logconv {

enum class HeldFileMoment {
  kBeforeOpen,     // after the look at its name, before it is opened
  kBeforeLock,     // after it is opened, before it is locked
  kFolderFlushed,  // a file made by this opening: its folder has just been flushed
  kBeforeErase,    // its name was seen to name it, before it is taken away
  kMovedAside,     // what had the name has just been moved aside, before it is looked at
};

#ifdef QUILLBECK_HELD_FILE_SEAM
// Defined by the tests: name is the held file's name as the run gave it.
void ReachHeldFileMoment(HeldFileMoment moment, const Text& name);
#else
inline void ReachHeldFileMoment(HeldFileMoment, const Text&) {}
#endif

}  // namespace logconv
