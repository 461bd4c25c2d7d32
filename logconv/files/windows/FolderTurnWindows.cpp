// A run's turn on a folder on Windows: a mutex named after the folder's identity. Only Windows
// calls live here.
#include "logconv/files/host/FolderTurn.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cwchar>
#include <utility>

#include "logconv/base/WideText.h"
#include "logconv/files/windows/OwnedHandle.h"

namespace logconv {

// A mutex named after the folder's identity (its volume and its file index), so that every
// name of the folder (another case, a short name, another drive letter) meets the same one.
// The system hands it on when a run ends without giving it up.
struct FolderTurn::Held {
  explicit Held(OwnedHandle held) : mutex(std::move(held)) {}
  ~Held() { ::ReleaseMutex(mutex.Get()); }
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;

  OwnedHandle mutex;
};

FolderTurn::FolderTurn(const Text& folder, const std::function<void()>& waitingLong,
                       const std::function<bool()>& stopped) {
  const auto wide = WideFromUtf8(folder.empty() ? "." : folder);
  if (!wide) return;
  BY_HANDLE_FILE_INFORMATION info{};
  {
    const OwnedHandle opened(
        ::CreateFileW(wide->c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!opened || !::GetFileInformationByHandle(opened.Get(), &info)) return;
  }
  wchar_t name[96];
  ::swprintf(name, 96, L"Local\\Quillbeck-folder-%08lx-%08lx%08lx", info.dwVolumeSerialNumber,
             info.nFileIndexHigh, info.nFileIndexLow);
  OwnedHandle mutex(::CreateMutexW(nullptr, FALSE, name));
  if (!mutex) return;
  // In slices, so that a stop ends the wait at once.
  DWORD waited = WAIT_TIMEOUT;
  for (int slice = 0; waited == WAIT_TIMEOUT && !stopped(); ++slice) {
    if (slice == 10) waitingLong();
    waited = ::WaitForSingleObject(mutex.Get(), 100);
  }
  if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) return;
  held_ = std::make_unique<Held>(std::move(mutex));
}

FolderTurn::~FolderTurn() = default;

}  // namespace logconv
