// The calls the Windows file layer makes to change a file or to make it durable, noted by the
// tests' own build of that layer. Windows only.
#pragma once

#include <vector>

#include "logconv/base/Text.h"

namespace testing_support {

// While it lives, every WriteFile, SetEndOfFile, FlushFileBuffers, rename and erasure through a
// handle is noted in calls as "<call> <file name>" (the name without its folder), in the order they
// were made, each once it has been made.
class ScopedFileCallNotes {
 public:
  explicit ScopedFileCallNotes(std::vector<logconv::Text>& calls);
  ~ScopedFileCallNotes();
  ScopedFileCallNotes(const ScopedFileCallNotes&) = delete;
  ScopedFileCallNotes& operator=(const ScopedFileCallNotes&) = delete;

 private:
  std::vector<logconv::Text>* previous_;
};

}  // namespace testing_support
