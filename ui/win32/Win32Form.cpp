// Win32 backend: the form, a window class of the program's own, which takes dropped files and
// ends the program when it is closed. Only Win32 code lives here and in the other files of
// ui/win32/.
// windows.h first: the system headers after it build on what it declares.
#include "ui/win32/Win32Native.h"

#include <commctrl.h>

#include <optional>
#include <vector>

#include "logconv/base/WideText.h"
#include "ui/toolkit/Controls.h"

namespace ui {

namespace {

constexpr wchar_t kFormClass[] = L"QuillbeckForm";

// A drop chooses a file by the toolkit's rule (DroppedFile).
void DropFiles(HWND hwnd, HDROP drop) {
  const UINT count = ::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  std::vector<logconv::Text> paths;
  for (UINT i = 0; i < count; ++i) {
    std::vector<wchar_t> name(::DragQueryFileW(drop, i, nullptr, 0) + 1);
    const UINT length = ::DragQueryFileW(drop, i, name.data(), static_cast<UINT>(name.size()));
    paths.push_back(logconv::Utf8FromWide(name.data(), length));
  }
  ::DragFinish(drop);
  auto* form = static_cast<TForm*>(ControlOf(hwnd));
  if (!form || !form->OnDropFile) return;
  const std::optional<logconv::Text> path = DroppedFile(form->Files(), paths);
  if (!path) return;
  Dispatch([form, path](TObject*) { form->OnDropFile(*path); }, form);
}

// The control that had the keyboard's focus when the form last lost it (to a message box, the
// open dialog, another program), so that it has it again when the form is active again, as in
// the system's own dialogs.
constexpr wchar_t kFocusProperty[] = L"QuillbeckFocus";

void RememberFocus(HWND form) {
  const HWND focus = ::GetFocus();
  if (focus && ::IsChild(form, focus)) ::SetPropW(form, kFocusProperty, focus);
}

// Back to the control that had the focus, or else to the first one in the Tab order.
void RestoreFocus(HWND form) {
  HWND target = static_cast<HWND>(::GetPropW(form, kFocusProperty));
  if (!target || !::IsWindow(target) || !::IsWindowVisible(target) || !::IsWindowEnabled(target)) {
    target = ::GetNextDlgTabItem(form, nullptr, FALSE);
  }
  if (target) ::SetFocus(target);
}

LRESULT CALLBACK FormProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // No failure may cross into the system's code: handlers run under the failure guard, and
  // whatever else goes wrong here ends in the default handling.
  try {
    LRESULT result = 0;
    if (HandleChildMessage(hwnd, message, wParam, lParam, result)) return result;
    if (message == WM_DROPFILES) {
      DropFiles(hwnd, reinterpret_cast<HDROP>(wParam));
      return 0;
    }
    if (message == WM_ACTIVATE) {
      if (LOWORD(wParam) == WA_INACTIVE) {
        RememberFocus(hwnd);
      } else {
        RestoreFocus(hwnd);
      }
      return 0;
    }
    if (message == WM_SETFOCUS) {
      RestoreFocus(hwnd);
      return 0;
    }
    if (message == WM_NCDESTROY) ::RemovePropW(hwnd, kFocusProperty);
    if (message == WM_CLOSE) {
      // Closing the main window in any way ends the program, with no question.
      TerminateApplication();
      ::ShowWindow(hwnd, SW_HIDE);
      return 0;
    }
  } catch (...) {
  }
  return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

void RegisterFormClass() {
  static bool registered = false;
  if (registered) return;
  WNDCLASSEXW form{};
  form.cbSize = sizeof form;
  form.style = CS_HREDRAW | CS_VREDRAW;
  form.lpfnWndProc = FormProcedure;
  form.hInstance = Instance();
  form.hIcon = ::LoadIconW(Instance(), L"MAINICON");
  form.hIconSm = form.hIcon;
  form.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  form.hbrBackground = ::GetSysColorBrush(COLOR_BTNFACE);
  form.lpszClassName = kFormClass;
  registered = ::RegisterClassExW(&form) != 0;
}

std::unique_ptr<NativeControl> CreateForm() {
  RegisterFormClass();
  auto native = std::make_unique<NativeControl>();
  native->kind = NativeKind::nkForm;
  native->hwnd = ::CreateWindowExW(WS_EX_CONTROLPARENT, kFormClass, L"", WS_OVERLAPPEDWINDOW,
                                   CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                   nullptr, nullptr, Instance(), nullptr);
  native->form = native->hwnd;
  native->tooltip =
      ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                        WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, native->hwnd, nullptr, Instance(), nullptr);
  ::SendMessageW(native->tooltip, TTM_SETMAXTIPWIDTH, 0, Scaled(800));
  return native;
}

}  // namespace

TForm::TForm(logconv::FileSystem& files) : TControl(CreateForm()), files_(&files) {
  ::DragAcceptFiles(HwndOf(*this), TRUE);
}

logconv::Text TForm::Caption() const {
  return WindowText(HwndOf(*this));
}

void TForm::SetCaption(const logconv::Text& caption) {
  ShowText(HwndOf(*this), caption);
}

void TForm::SetColor(TColor color) {
  // The class paints the button face already; another colour would need a brush of its own.
  (void)color;
}

void TForm::SetPlacement(int left, int top, int clientWidth, int clientHeight) {
  const HWND hwnd = HwndOf(*this);
  const auto style = static_cast<DWORD>(::GetWindowLongPtrW(hwnd, GWL_STYLE));
  const auto extended = static_cast<DWORD>(::GetWindowLongPtrW(hwnd, GWL_EXSTYLE));
  RECT frame{0, 0, Scaled(clientWidth), Scaled(clientHeight)};
  ::AdjustWindowRectEx(&frame, style, FALSE, extended);
  ::SetWindowPos(hwnd, nullptr, Scaled(left), Scaled(top), frame.right - frame.left,
                 frame.bottom - frame.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

int TForm::ClientWidth() const {
  RECT client{};
  ::GetClientRect(HwndOf(*this), &client);
  return Unscaled(client.right);
}

int TForm::ClientHeight() const {
  RECT client{};
  ::GetClientRect(HwndOf(*this), &client);
  return Unscaled(client.bottom);
}

void TForm::Show() {
  ::ShowWindow(HwndOf(*this), SW_SHOW);
  ::UpdateWindow(HwndOf(*this));
  // The first control in the Tab order has the focus as the window opens, as in a dialog.
  const HWND focus = ::GetFocus();
  if (!focus || !::IsChild(HwndOf(*this), focus)) RestoreFocus(HwndOf(*this));
}

bool TForm::Visible() const {
  return ::IsWindowVisible(HwndOf(*this)) != FALSE;
}

}  // namespace ui
