// What an opened entry is, read from the attributes, size and number of names Windows gives of
// it, as the rule for a held file (HeldFileRule.h) reads it. Windows only.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdint>

#include "logconv/files/HeldFileRule.h"

namespace logconv {

// A link, a junction, a folder or a device is no plain file.
inline OpenedEntry EntryOf(DWORD attributes, std::uint64_t size, std::uint64_t links) {
  const DWORD notPlain =
      FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE;
  return OpenedEntry{(attributes & notPlain) == 0, size, links};
}

// Whether a work file opened as itself (links and junctions not followed) may be used: a plain
// file of 0 bytes with one name, no link, no junction, no folder and no device.
inline bool IsFreshPlainFile(DWORD attributes, std::uint64_t size, std::uint64_t links) {
  return JudgeToHold(EntryOf(attributes, size, links), /*mayHoldData=*/false) == HoldVerdict::kHold;
}

}  // namespace logconv
