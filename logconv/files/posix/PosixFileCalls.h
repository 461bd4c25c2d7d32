// The POSIX calls the file layer is made of, each with its translation into the Windows error
// codes the program reports: paths and their folders, locks, and folder flushes. POSIX only.
#pragma once

#include <sys/stat.h>

#include <cstdint>

#include "logconv/base/Text.h"
#include "logconv/files/posix/Descriptor.h"

namespace logconv {

bool IsDirectory(const Text& path);
// The folder of a path as the system resolves it ("." for a bare name), and its last
// component: the name of the entry within that folder.
Text FolderOf(const Text& path);
Text LeafOf(const Text& path);
// POSIX says ENOENT both for a missing file and for a missing folder on its path; Windows
// tells them apart, and so do the operator's messages.
std::int32_t ErrorOfPath(int error, const Text& path);
// open(2) with O_CLOEXEC, made again when a signal interrupts it.
int OpenRetrying(const Text& name, int flags);
// A whole-file lock owned by this open file description. Unlike classic POSIX record locks,
// these conflict between two opens in one process too, which keeps the work file from ever
// being the log itself. 32 while another holds a lock that conflicts.
std::int32_t LockWholeFile(int fd, short type);
// Makes a folder's entries durable. A folder that may be written but not read cannot be
// opened to be flushed (folder is empty then); a file made in it is usable all the same.
std::int32_t FlushOpenFolder(const Descriptor& folder);
// Files are opened without waiting, so that a pipe in a file's place cannot hang the program;
// once the file is known to be one that never blocks, reads and writes may wait as usual.
std::int32_t StopNonBlocking(int fd);
bool SameFile(const struct stat& a, const struct stat& b);

}  // namespace logconv
