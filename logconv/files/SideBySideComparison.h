// Comparing two long files in parts read side by side, each part by a thread of its own: the
// read-back of a large rewrite then costs about what its longest part does.
#pragma once

#include <cstddef>
#include <cstdint>

#include "logconv/files/FileSystem.h"

namespace logconv {

// Files shorter than this are compared in one walk: a thread costs more than it saves there.
inline constexpr std::int64_t kSideBySideFrom = std::int64_t{8} << 20;
inline constexpr int kSideBySideParts = 4;

// Whether the files open as a and b both hold the very same size bytes from their first byte
// on, read with ReadAt of files (which must take reads at an offset from several threads); a
// file that ends before size differs. Up to kSideBySideParts parts at once, split where 64 KiB
// pieces meet; the answer is the one a walk from the start gives: false for a difference, or
// EInOutError with the code of a read that failed, whichever it would meet first (a part that
// meets one stops the parts after it). Where no thread can be had, the parts are read one
// after another on the caller's thread.
bool SameBytesSideBySide(FileSystem& files, NativeHandle a, NativeHandle b, std::int64_t size);

}  // namespace logconv
