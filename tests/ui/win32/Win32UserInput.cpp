// The user's input and what the user sees, on the Win32 backend: mouse and key messages sent
// to the system's controls, the tooltip control, and the text measures of the system. Also the
// tests' main, which readies the toolkit.
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "logconv/base/WideText.h"
#include "tests/ui/UserInput.h"
#include "ui/win32/Win32Native.h"
// DROPFILES, after windows.h.
#include <shlobj.h>

namespace testing_support {

namespace {

std::map<UINT_PTR, std::function<void()>>& Pending() {
  static std::map<UINT_PTR, std::function<void()>> pending;
  return pending;
}

void CALLBACK RunPending(HWND, UINT, UINT_PTR id, DWORD) {
  ::KillTimer(nullptr, id);
  auto found = Pending().find(id);
  if (found == Pending().end()) return;
  const std::function<void()> step = std::move(found->second);
  Pending().erase(found);
  step();
}

// The tooltip of the form the pointer last rested on.
HWND lastTooltip = nullptr;

POINT CentreOnScreen(HWND hwnd) {
  RECT place{};
  ::GetWindowRect(hwnd, &place);
  return POINT{(place.left + place.right) / 2, (place.top + place.bottom) / 2};
}

}  // namespace

void ProcessEvents() {
  MSG message;
  while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // The request to end belongs to the event loop; leave it for the loop to take.
      ::PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
}

bool WaitUntilShown(ui::TForm& form) {
  ProcessEvents();
  return ::IsWindowVisible(ui::HwndOf(form)) != FALSE;
}

bool WaitUntil(const std::function<bool()>& condition, int milliseconds) {
  const ULONGLONG until = ::GetTickCount64() + static_cast<ULONGLONG>(milliseconds);
  for (;;) {
    ProcessEvents();
    if (condition()) return true;
    if (::GetTickCount64() > until) return false;
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

void RunSoon(std::function<void()> step) {
  const UINT_PTR id = ::SetTimer(nullptr, 0, 0, RunPending);
  Pending()[id] = std::move(step);
}

void ClickWithMouse(ui::TControl& control) {
  const HWND hwnd = ui::HwndOf(control);
  RECT client{};
  ::GetClientRect(hwnd, &client);
  const LPARAM at = MAKELPARAM(client.right / 2, client.bottom / 2);
  ::SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
  ::SendMessageW(hwnd, WM_LBUTTONUP, 0, at);
  ProcessEvents();
}

void TypeKeys(ui::TControl& control, const std::string& text) {
  const HWND hwnd = ui::HwndOf(control);
  ::SetFocus(hwnd);
  for (const wchar_t c : logconv::WideForDisplay(text)) {
    ::SendMessageW(hwnd, WM_CHAR, c, 1);
  }
  ProcessEvents();
}

void DeleteWholeText(ui::TEdit& edit) {
  const HWND hwnd = ui::HwndOf(edit);
  ::SetFocus(hwnd);
  ::SendMessageW(hwnd, EM_SETSEL, 0, -1);
  ::SendMessageW(hwnd, WM_CHAR, VK_BACK, 1);
  ProcessEvents();
}

bool DropOnto(ui::TForm& form, const std::vector<std::string>& paths) {
  // What the shell hands a window: a DROPFILES header, then the names in UTF-16, each ending
  // in a NUL, and one NUL more.
  std::wstring names;
  for (const auto& path : paths) names += logconv::WideForDisplay(path) + L'\0';
  names += L'\0';
  const std::size_t bytes = names.size() * sizeof(wchar_t);
  const HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + bytes);
  auto* header = static_cast<DROPFILES*>(::GlobalLock(memory));
  header->pFiles = sizeof(DROPFILES);
  header->pt = POINT{100, 60};
  header->fWide = TRUE;
  std::memcpy(reinterpret_cast<char*>(header) + sizeof(DROPFILES), names.data(), bytes);
  ::GlobalUnlock(memory);
  // The window frees it with DragFinish, as it does the shell's.
  ::SendMessageW(ui::HwndOf(form), WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0);
  ProcessEvents();
  // Windows asks nothing while the files are dragged to a window that takes WM_DROPFILES.
  return true;
}

void CloseWithTheCloseBox(ui::TForm& form) {
  ::SendMessageW(ui::HwndOf(form), WM_SYSCOMMAND, SC_CLOSE, 0);
  ProcessEvents();
}

void RestThePointerOn(ui::TControl& control) {
  const HWND hwnd = ui::HwndOf(control);
  lastTooltip = control.Native().tooltip;
  const POINT centre = CentreOnScreen(hwnd);
  ::SetCursorPos(centre.x, centre.y);
  POINT inside = centre;
  ::ScreenToClient(hwnd, &inside);
  // The tooltip watches the control's mouse messages and starts its delay on this one.
  ::SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(inside.x, inside.y));
}

bool TooltipVisible() {
  return lastTooltip && ::IsWindowVisible(lastTooltip);
}

std::string TooltipText() {
  wchar_t text[4096] = {};
  const int length = ::GetWindowTextW(lastTooltip, text, 4096);
  return logconv::Utf8FromWide(text, static_cast<std::size_t>(length > 0 ? length : 0));
}

int TooltipDisplayMilliseconds() {
  if (!TooltipVisible()) return 0;
  return static_cast<int>(::SendMessageW(lastTooltip, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0));
}

void HideTooltip() {
  if (lastTooltip) ::SendMessageW(lastTooltip, TTM_POP, 0, 0);
}

int WidthNeededForCaption(const ui::TControl& control) {
  const HWND hwnd = ui::HwndOf(control);
  wchar_t caption[256] = {};
  const int length = ::GetWindowTextW(hwnd, caption, 256);
  const HDC dc = ::GetDC(hwnd);
  const auto font = reinterpret_cast<HFONT>(::SendMessageW(hwnd, WM_GETFONT, 0, 0));
  const HGDIOBJ old = ::SelectObject(dc, font);
  SIZE size{0, 0};
  ::GetTextExtentPoint32W(dc, caption, length, &size);
  ::SelectObject(dc, old);
  ::ReleaseDC(hwnd, dc);
  int needed = size.cx;
  switch (control.Native().kind) {
    case ui::NativeKind::nkButton:
      // The frame and the focus rectangle on each side.
      needed += 2 * (::GetSystemMetrics(SM_CXEDGE) + 3);
      break;
    case ui::NativeKind::nkRadioButton:
      // The round mark and the gap after it.
      needed += ::GetSystemMetrics(SM_CXMENUCHECK) + ::GetSystemMetrics(SM_CXEDGE);
      break;
    case ui::NativeKind::nkGroupBox:
      // The caption is drawn a few pixels in from the frame's corner.
      needed += 2 * ::GetSystemMetrics(SM_CXEDGE) + 8;
      break;
    default:
      break;
  }
  return ui::Unscaled(needed);
}

namespace {
// The control's top left corner in the client area of its form, in pixels on this screen.
POINT CornerInWindow(const ui::TControl& control) {
  RECT frame{};
  ::GetWindowRect(ui::HwndOf(control), &frame);
  POINT corner{frame.left, frame.top};
  ::ScreenToClient(control.Native().form, &corner);
  return corner;
}
}  // namespace

int LeftInWindow(const ui::TControl& control) {
  return ui::Unscaled(CornerInWindow(control).x);
}

int TopInWindow(const ui::TControl& control) {
  return ui::Unscaled(CornerInWindow(control).y);
}

}  // namespace testing_support

int main(int argc, char** argv) {
  ui::Application().Initialize(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
