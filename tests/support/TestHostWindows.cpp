// The Windows side of the test helpers: file attributes, and a second handle with share modes.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <stdexcept>

#include "logconv/base/InOutError.h"
#include "logconv/base/WideText.h"
#include "tests/support/OtherProgram.h"
#include "tests/support/TempFolder.h"

namespace testing_support {

namespace {
// Names are UTF-8, as the program's own are on Windows.
std::wstring Wide(const std::string& path) {
  return logconv::WideForDisplay(path);
}
}  // namespace

bool Exists(const std::string& path) {
  return ::GetFileAttributesW(Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

void MakeFolder(const std::string& path) {
  if (!::CreateDirectoryW(Wide(path).c_str(), nullptr)) {
    throw std::runtime_error("cannot create " + path);
  }
}

void RemoveFile(const std::string& path) {
  if (!::DeleteFileW(Wide(path).c_str())) throw std::runtime_error("cannot remove " + path);
}

// Wine keeps the attribute as the file's mode, which root would pass over; the test runner
// takes that power away under root, so the attribute binds as it binds administrators on
// Windows.
void MakeReadOnly(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesW(Wide(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return;
  ::SetFileAttributesW(Wide(path).c_str(), attributes | FILE_ATTRIBUTE_READONLY);
}

void MakeWritable(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesW(Wide(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return;
  ::SetFileAttributesW(Wide(path).c_str(), attributes & ~DWORD{FILE_ATTRIBUTE_READONLY});
}

ChildOutcome RunUnprivileged(const std::string&, const std::function<void()>& work) {
  ChildOutcome outcome;
  try {
    work();
  } catch (const logconv::EInOutError& error) {
    outcome.threw = true;
    outcome.code = error.ErrorCode();
    outcome.message = error.Message();
  }
  return outcome;
}

LockHolder::LockHolder(const std::string& path, bool exclusive) : holder_(-1) {
  const DWORD access = exclusive ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ;
  const HANDLE handle = ::CreateFileW(Wide(path).c_str(), access, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot hold " + path);
  holder_ = reinterpret_cast<std::intptr_t>(handle);
}

LockHolder::~LockHolder() {
  ::CloseHandle(reinterpret_cast<HANDLE>(holder_));
}

}  // namespace testing_support
