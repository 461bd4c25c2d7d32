// Win32 backend: the system's file-open dialog and message boxes (GetOpenFileNameW and
// MessageBoxW). Only Win32 code lives in ui/win32/; the text comes and goes in UTF-16.
// windows.h first: the system headers after it build on what it declares.
#include "ui/win32/Win32Native.h"

#include <commdlg.h>

#include <string>
#include <vector>

#include "logconv/base/WideText.h"

#include "ui/toolkit/Dialogs.h"

namespace ui {

namespace {

// The system's filter form: each '|' of "Label|pattern|..." becomes a NUL, and two NULs end it.
std::vector<wchar_t> SystemFilter(const logconv::Text& filter) {
  const std::wstring wide = logconv::WideForDisplay(filter);
  std::vector<wchar_t> system(wide.begin(), wide.end());
  for (wchar_t& c : system) {
    if (c == L'|') c = L'\0';
  }
  system.push_back(L'\0');
  system.push_back(L'\0');
  return system;
}

class Win32DialogProvider final : public DialogProvider {
 public:
  // The system's own dialog with its defaults: a name that does not exist is accepted, and the
  // current directory is as the dialog leaves it (no OFN_NOCHANGEDIR asked for either way).
  std::optional<logconv::Text> ChooseFile(const logconv::Text& filter, int filterIndex,
                                          const logconv::Text& proposed) override {
    std::vector<wchar_t> file(32768, L'\0');
    const std::wstring wideProposed = logconv::WideForDisplay(proposed);
    wideProposed.copy(file.data(), std::min(wideProposed.size(), file.size() - 1));
    const std::vector<wchar_t> systemFilter = SystemFilter(filter);
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = ::GetActiveWindow();
    dialog.lpstrFilter = systemFilter.data();
    dialog.nFilterIndex = static_cast<DWORD>(filterIndex);
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.Flags = OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_EXPLORER;
    if (!::GetOpenFileNameW(&dialog)) return std::nullopt;
    return logconv::Utf8FromWide(file.data());
  }

  void ShowMessage(MessageKind kind, const logconv::Text& caption,
                   const logconv::Text& text) override {
    const UINT icon = kind == MessageKind::mkError ? MB_ICONERROR : MB_ICONINFORMATION;
    ::MessageBoxW(::GetActiveWindow(), logconv::WideForDisplay(text).c_str(),
                  logconv::WideForDisplay(caption).c_str(), MB_OK | icon);
  }
};

}  // namespace

DialogProvider& NativeDialogs() {
  static Win32DialogProvider system;
  return system;
}

}  // namespace ui
