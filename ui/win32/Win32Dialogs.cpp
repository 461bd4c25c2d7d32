// The file-open dialog and the message boxes of the system: GetOpenFileNameA and MessageBoxA.
// windows.h first: the system headers after it build on what it declares.
#include "ui/win32/Win32Native.h"

#include <commdlg.h>

#include <vector>

#include "ui/toolkit/Dialogs.h"

namespace ui {

namespace {

// The system's filter form: each '|' of "Label|pattern|..." becomes a NUL, and two NULs end it.
std::vector<char> SystemFilter(const logconv::Text& filter) {
  std::vector<char> system(filter.begin(), filter.end());
  for (char& c : system) {
    if (c == '|') c = '\0';
  }
  system.push_back('\0');
  system.push_back('\0');
  return system;
}

class Win32DialogProvider final : public DialogProvider {
 public:
  // The system's own dialog with its defaults: a name that does not exist is accepted, and
  // accepting leaves the current directory at the chosen file's folder (no OFN_NOCHANGEDIR).
  std::optional<logconv::Text> ChooseFile(const logconv::Text& filter, int filterIndex,
                                          const logconv::Text& proposed) override {
    std::vector<char> file(32768, '\0');
    proposed.copy(file.data(), std::min(proposed.size(), file.size() - 1));
    const std::vector<char> systemFilter = SystemFilter(filter);
    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = ::GetActiveWindow();
    dialog.lpstrFilter = systemFilter.data();
    dialog.nFilterIndex = static_cast<DWORD>(filterIndex);
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.Flags = OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_EXPLORER;
    if (!::GetOpenFileNameA(&dialog)) return std::nullopt;
    const logconv::Text chosen(file.data());
    // Windows leaves the current directory at the chosen file's folder; Wine does not when the
    // path was typed whole. The work file of a rewrite goes there, so it is made sure of.
    if (dialog.nFileOffset > 0 && dialog.nFileOffset <= chosen.size()) {
      ::SetCurrentDirectoryA(chosen.substr(0, dialog.nFileOffset).c_str());
    }
    return chosen;
  }

  void ShowMessage(MessageKind kind, const logconv::Text& caption,
                   const logconv::Text& text) override {
    const UINT icon = kind == MessageKind::mkError ? MB_ICONERROR : MB_ICONINFORMATION;
    ::MessageBoxA(::GetActiveWindow(), text.c_str(), caption.c_str(), MB_OK | icon);
  }
};

}  // namespace

DialogProvider& NativeDialogs() {
  static Win32DialogProvider system;
  return system;
}

}  // namespace ui
