// The place of a file that a run makes and holds (the work file, a new backup) on POSIX: its
// folder, held open, and its name in there; opened, looked at, renamed and erased only while
// its name still names the very file this run holds. POSIX only.
#pragma once

#include <cstdint>

#include "logconv/base/Text.h"
#include "logconv/files/posix/Descriptor.h"

namespace logconv {

// Where the work file lies: its folder, held open from the work file's creation to its
// erasure, and its name in there. Every later look at the work file's name goes through the
// folder that was held, so a folder renamed meanwhile (with a new one made under its old name)
// changes nothing the run does.
struct WorkFilePlace {
  Descriptor folder;
  Text leaf;
  Text name;  // as given, for the messages about missing folders

  int Folder() const { return folder.Get(); }
};

// Opens the folder of name, held, into place.
std::int32_t OpenPlace(const Text& name, WorkFilePlace& place);
// 0 while the place names the file open as fd; 2 when nothing is there by that name; the
// failure's code, or kErrorFileInvalid when another entry has taken the name.
std::int32_t NamesOpenFile(const WorkFilePlace& place, int fd);
// Takes away the name of the file open as fd, and never another program's file that has taken
// that name meanwhile; leftAs says where such a file had to stay.
std::int32_t EraseIfNamesOpenFile(const WorkFilePlace& place, int fd, Text& leftAs);
// Gives the entry of the place the leaf to in the same folder, never over an entry there (80).
std::int32_t RenameNoReplacing(const WorkFilePlace& place, const Text& to);
// Makes the place's folder durable, so that a new name in it survives a power cut.
std::int32_t FlushFolder(const WorkFilePlace& place);
// Opens for reading and writing, held, a file that is new or was there as a plain file with one
// name, empty unless mayHoldData; never through a link, never waiting, never truncating (80
// for any other entry; 32 while another holds it). createdOut tells whether it was made.
std::int32_t OpenFreshForWriting(const Text& name, Descriptor& opened, WorkFilePlace& place,
                                 bool& createdOut, bool mayHoldData);

}  // namespace logconv
