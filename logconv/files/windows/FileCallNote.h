// The calls the Windows file layer makes to change a file or to make it durable (WriteFile,
// SetEndOfFile, FlushFileBuffers, a rename or an erasure through a handle), each marked where it
// is made.
// Windows only.
//
// In the program a mark is nothing at all. The tests build this file layer a second time with
// QUILLBECK_FILE_CALL_NOTES defined and a FileCallNote of their own, which notes each call once
// it has been made, so that a test can see that each file reaches the disk before the next step
// relies on it.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "logconv/base/Text.h"

namespace logconv {

#ifdef QUILLBECK_FILE_CALL_NOTES
// Defined by the tests: made just before the call on file, and gone just after it.
class FileCallNote {
 public:
  FileCallNote(const char* call, HANDLE file);
  ~FileCallNote();
  FileCallNote(const FileCallNote&) = delete;
  FileCallNote& operator=(const FileCallNote&) = delete;

 private:
  const char* call_;
  HANDLE file_;
  Text name_;  // the file's name without its folder, read before the call
};
#else
class FileCallNote {
 public:
  FileCallNote(const char*, HANDLE) {}
};
#endif

}  // namespace logconv
