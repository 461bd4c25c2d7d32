// The tests' side of the file calls' notes.
#include "tests/files/windows/FileCallNotes.h"

#include <string>
#include <utility>

#include "logconv/base/WideText.h"
#include "logconv/files/windows/FileCallNote.h"

namespace testing_support {

namespace {

std::vector<logconv::Text>*& Notes() {
  static std::vector<logconv::Text>* notes = nullptr;
  return notes;
}

// The name of the file the handle has open, without its folder.
logconv::Text LeafOfOpenFile(HANDLE file) {
  wchar_t path[1024] = {};
  const DWORD length = ::GetFinalPathNameByHandleW(file, path, 1024, FILE_NAME_NORMALIZED);
  std::wstring name(path, length < 1024 ? length : 0);
  name = name.substr(name.find_last_of(L"\\/") + 1);
  return logconv::Utf8FromWide(name);
}

}  // namespace

ScopedFileCallNotes::ScopedFileCallNotes(std::vector<logconv::Text>& calls)
    : previous_(std::exchange(Notes(), &calls)) {}

ScopedFileCallNotes::~ScopedFileCallNotes() {
  Notes() = previous_;
}

}  // namespace testing_support

namespace logconv {

// The name is read before the call, while the handle still reaches the file by it.
FileCallNote::FileCallNote(const char* call, HANDLE file)
    : call_(call),
      file_(file),
      name_(testing_support::Notes() ? testing_support::LeafOfOpenFile(file) : Text()) {}

FileCallNote::~FileCallNote() {
  if (auto* notes = testing_support::Notes()) notes->push_back(Text(call_) + " " + name_);
}

}  // namespace logconv
