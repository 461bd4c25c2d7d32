// Win32 backend: what every control's window shares (its creation as a child of the form with
// a tooltip tool, its place, size, state and font). Only Win32 code lives here and in the
// other files of ui/win32/. Unicode windows and the W functions throughout: the window's text
// is UTF-8 inside the program and UTF-16 at the system, so that a path with any letters shows
// as it is.
// windows.h first: the system headers after it build on what it declares.
#include "ui/win32/Win32Native.h"

#include <commctrl.h>

#include <vector>

#include "logconv/base/WideText.h"
#include "ui/toolkit/Controls.h"

namespace ui {

namespace {

// Control IDs start well above IDOK (1) and IDCANCEL (2), which the dialog manager sends for
// Enter and Escape.
int nextControlId = 1000;

HFONT CreateFontFor(const TFont& font) {
  // The height as designed, in pixels at 96 pixels per inch, scaled to this screen.
  const int height = font.Height < 0 ? -Scaled(-font.Height) : Scaled(font.Height);
  return ::CreateFontW(height, 0, 0, 0, FW_NORMAL, font.Italic ? TRUE : FALSE, FALSE, FALSE,
                       DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, logconv::WideForDisplay(font.Name).c_str());
}

// The form's font, which every control without one of its own shows.
HFONT FormFontOf(HWND form) {
  const TControl* control = ControlOf(form);
  return control ? control->Native().ownFont : nullptr;
}

}  // namespace

HINSTANCE Instance() {
  return ::GetModuleHandleW(nullptr);
}

logconv::Text WindowText(HWND hwnd) {
  const int length = ::GetWindowTextLengthW(hwnd);
  std::vector<wchar_t> text(static_cast<std::size_t>(length) + 1);
  const int got = ::GetWindowTextW(hwnd, text.data(), length + 1);
  return logconv::Utf8FromWide(text.data(), static_cast<std::size_t>(got > 0 ? got : 0));
}

void ShowText(HWND hwnd, const logconv::Text& text) {
  ::SetWindowTextW(hwnd, logconv::WideForDisplay(text).c_str());
}

HFONT FontOf(const NativeControl& native) {
  return native.ownFont ? native.ownFont : FormFontOf(native.form);
}

std::unique_ptr<NativeControl> CreateChild(const TControl& parent, NativeKind kind,
                                           const wchar_t* windowClass, const logconv::Text& caption,
                                           DWORD style, DWORD extendedStyle) {
  auto native = std::make_unique<NativeControl>();
  native->kind = kind;
  native->form = parent.Native().form;
  native->tooltip = parent.Native().tooltip;
  const auto id = static_cast<INT_PTR>(nextControlId++);
  native->hwnd =
      ::CreateWindowExW(extendedStyle, windowClass, logconv::WideForDisplay(caption).c_str(),
                        WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, HwndOf(parent),
                        reinterpret_cast<HMENU>(id), Instance(), nullptr);
  ::SendMessageW(native->hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(FormFontOf(native->form)),
                 FALSE);
  // Every control is a tool of the form's tooltip; only one with a hint to show shows a tip.
  TTTOOLINFOW tool{};
  tool.cbSize = TTTOOLINFOW_V1_SIZE;
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = native->form;
  tool.uId = reinterpret_cast<UINT_PTR>(native->hwnd);
  tool.lpszText = LPSTR_TEXTCALLBACKW;
  ::SendMessageW(native->tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  return native;
}

TControl* ControlOf(HWND hwnd) {
  return hwnd ? reinterpret_cast<TControl*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA)) : nullptr;
}

TControl::TControl(std::unique_ptr<NativeControl> native) : native_(std::move(native)) {
  ::SetWindowLongPtrW(native_->hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

TControl::~TControl() {
  // The window goes with the control, and no message finds the control on the way.
  if (::IsWindow(native_->hwnd)) {
    ::SetWindowLongPtrW(native_->hwnd, GWLP_USERDATA, 0);
    ::DestroyWindow(native_->hwnd);
  }
  if (native_->ownFont) ::DeleteObject(native_->ownFont);
}

void TControl::SetName(const logconv::Text& name) {
  name_ = name;
}

void TControl::SetHint(const logconv::Text& hint) {
  hint_ = hint;
  if (!hint.empty()) AnswerAccessibilityWithOwnName(native_->hwnd);
}

void TControl::SetAccessibleName(const logconv::Text& name) {
  accessibleName_ = name;
  AnswerAccessibilityWithOwnName(native_->hwnd);
}

void TControl::SetBounds(int left, int top, int width, int height) {
  ::MoveWindow(native_->hwnd, Scaled(left), Scaled(top), Scaled(width), Scaled(height), TRUE);
}

namespace {
RECT PlaceInParent(HWND hwnd) {
  RECT place{};
  ::GetWindowRect(hwnd, &place);
  ::MapWindowPoints(HWND_DESKTOP, ::GetParent(hwnd), reinterpret_cast<POINT*>(&place), 2);
  return place;
}
}  // namespace

int TControl::Left() const {
  return Unscaled(PlaceInParent(native_->hwnd).left);
}
int TControl::Top() const {
  return Unscaled(PlaceInParent(native_->hwnd).top);
}
int TControl::Width() const {
  RECT place{};
  ::GetWindowRect(native_->hwnd, &place);
  return Unscaled(place.right - place.left);
}
int TControl::Height() const {
  RECT place{};
  ::GetWindowRect(native_->hwnd, &place);
  return Unscaled(place.bottom - place.top);
}

bool TControl::Enabled() const {
  return ::IsWindowEnabled(native_->hwnd) != FALSE;
}
void TControl::SetEnabled(bool enabled) {
  ::EnableWindow(native_->hwnd, enabled ? TRUE : FALSE);
}

void TControl::SetFont(const TFont& font) {
  const HFONT old = native_->ownFont;
  native_->ownFont = CreateFontFor(font);
  native_->textColor = font.Color;
  ::SendMessageW(native_->hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(native_->ownFont), TRUE);
  if (native_->kind == NativeKind::nkForm) {
    // The form's font is every control's that has none of its own.
    for (HWND child = ::GetWindow(native_->hwnd, GW_CHILD); child;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
      const TControl* control = ControlOf(child);
      if (control && !control->Native().ownFont) {
        ::SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(native_->ownFont), TRUE);
      }
    }
  }
  if (old) ::DeleteObject(old);
  FontChanged();
}

}  // namespace ui
