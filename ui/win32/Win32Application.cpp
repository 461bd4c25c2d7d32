// Win32 backend: the application object's event loop and the screen's scale. Only Win32 code
// lives here and in the other files of ui/win32/; the window's own code is in ui/Unit1.cpp, the
// same for every backend. windows.h first: the system headers after it build on what it declares.
#include "ui/win32/Win32Native.h"

#include <commctrl.h>

#include "ui/toolkit/Application.h"

namespace ui {

namespace {
int dpi = 96;
}  // namespace

int ScreenDpi() {
  return dpi;
}

int Scaled(int designed) {
  return ::MulDiv(designed, dpi, 96);
}

int Unscaled(int pixels) {
  return ::MulDiv(pixels, 96, dpi);
}

void TApplication::Initialize(int&, char**) {
  // The manifest says so for the program; a test program that has none says so here.
  ::SetProcessDPIAware();
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
  ::InitCommonControlsEx(&controls);
  const HDC screen = ::GetDC(nullptr);
  dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
  ::ReleaseDC(nullptr, screen);
  if (dpi <= 0) dpi = 96;
}

void TApplication::Finalize() {}

namespace {

// Enter and Escape trigger nothing in this window, whatever has the focus; the dialog
// manager would otherwise click the focused button or send IDOK and IDCANCEL.
bool IsEnterOrEscape(const MSG& message) {
  const bool key =
      message.message == WM_KEYDOWN || message.message == WM_KEYUP || message.message == WM_CHAR;
  return key && (message.wParam == VK_RETURN || message.wParam == VK_ESCAPE);
}

}  // namespace

void TApplication::Run() {
  terminated_ = false;
  MSG message;
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (IsEnterOrEscape(message)) continue;
    // Tab, Shift+Tab and the arrow keys move between the controls as in a dialog.
    const HWND top = ::GetAncestor(message.hwnd, GA_ROOT);
    if (top && ::IsDialogMessageW(top, &message)) continue;
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  terminated_ = true;
}

void TApplication::Terminate() {
  ::PostQuitMessage(0);
}

}  // namespace ui
