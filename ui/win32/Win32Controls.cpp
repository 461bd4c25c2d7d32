// Win32 backend: the standard controls on the system's own STATIC, EDIT and BUTTON classes.
// Only Win32 code lives here and in the other files of ui/win32/.
// windows.h first: the system headers after it build on what it declares.
#include "ui/win32/Win32Native.h"

#include <string>
#include <vector>

#include "logconv/base/WideText.h"
#include "ui/toolkit/Controls.h"

namespace ui {

namespace {

// The text's size in the control's font, in pixels on this screen.
SIZE TextExtent(const NativeControl& native, const logconv::Text& text) {
  SIZE size{0, 0};
  const HDC dc = ::GetDC(native.hwnd);
  const HGDIOBJ old = ::SelectObject(dc, FontOf(native));
  const std::wstring wide = logconv::WideForDisplay(text);
  ::GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
  ::SelectObject(dc, old);
  ::ReleaseDC(native.hwnd, dc);
  return size;
}

}  // namespace

// Every radio button of the parent's, the one that just changed included.
std::vector<TControl*> RadioButtonsOf(HWND parent) {
  std::vector<TControl*> radios;
  for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    TControl* control = ControlOf(child);
    if (control && control->Native().kind == NativeKind::nkRadioButton) radios.push_back(control);
  }
  return radios;
}

TEdit::TEdit(TControl& parent)
    : TControl(CreateChild(parent, NativeKind::nkEdit, L"EDIT", "",
                           WS_TABSTOP | ES_AUTOHSCROLL | ES_LEFT, WS_EX_CLIENTEDGE)) {}

logconv::Text TEdit::Text() const {
  return WindowText(HwndOf(*this));
}

void TEdit::SetText(const logconv::Text& text) {
  Native().settingText = true;
  ShowText(HwndOf(*this), text);
  Native().settingText = false;
}

bool TEdit::ReadOnly() const {
  return (::GetWindowLongPtrW(HwndOf(*this), GWL_STYLE) & ES_READONLY) != 0;
}

void TEdit::SetReadOnly(bool readOnly) {
  ::SendMessageW(HwndOf(*this), EM_SETREADONLY, readOnly ? TRUE : FALSE, 0);
}

void TEdit::SetCharCase(TEditCharCase charCase) {
  charCase_ = charCase;
  // The system's upper case turns every letter the user enters into a capital, as the
  // design asks.
  LONG_PTR style = ::GetWindowLongPtrW(HwndOf(*this), GWL_STYLE);
  style = charCase == TEditCharCase::ecUpperCase ? (style | ES_UPPERCASE) : (style & ~ES_UPPERCASE);
  ::SetWindowLongPtrW(HwndOf(*this), GWL_STYLE, style);
}

namespace {

constexpr UINT_PTR kPlainButtonSubclass = 0x5143;  // any number of our own, one per purpose

// The window has no default button: Enter presses nothing. The dialog manager still makes a
// push button that takes the focus look like the default one (BS_DEFPUSHBUTTON), which would
// promise what Enter will not do; the button keeps its plain look, and Space presses it.
LRESULT CALLBACK PlainButtonProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                      UINT_PTR, DWORD_PTR) {
  if (message == BM_SETSTYLE && (wParam & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
    wParam = (wParam & ~static_cast<WPARAM>(BS_TYPEMASK)) | BS_PUSHBUTTON;
  }
  if (message == WM_GETDLGCODE) {
    // Never offered to the dialog manager as a default button to make.
    const LRESULT code = ::DefSubclassProc(hwnd, message, wParam, lParam);
    return (code & ~static_cast<LRESULT>(DLGC_DEFPUSHBUTTON)) | DLGC_UNDEFPUSHBUTTON;
  }
  if (message == WM_NCDESTROY)
    ::RemoveWindowSubclass(hwnd, PlainButtonProcedure, kPlainButtonSubclass);
  return ::DefSubclassProc(hwnd, message, wParam, lParam);
}

}  // namespace

TButton::TButton(TControl& parent, const logconv::Text& caption)
    : TControl(CreateChild(parent, NativeKind::nkButton, L"BUTTON", caption,
                           WS_TABSTOP | BS_PUSHBUTTON)) {
  ::SetWindowSubclass(HwndOf(*this), PlainButtonProcedure, kPlainButtonSubclass, 0);
}

logconv::Text TButton::Caption() const {
  return WindowText(HwndOf(*this));
}

TLabel::TLabel(TControl& parent, const logconv::Text& caption)
    : TControl(CreateChild(parent, NativeKind::nkLabel, L"STATIC", caption,
                           SS_LEFT | SS_NOTIFY | SS_NOPREFIX)) {}

logconv::Text TLabel::Caption() const {
  return WindowText(HwndOf(*this));
}

void TLabel::SetAutoSize(bool autoSize) {
  autoSize_ = autoSize;
  FontChanged();
}

void TLabel::FontChanged() {
  if (!autoSize_) return;
  const SIZE size = TextExtent(Native(), Caption());
  ::SetWindowPos(HwndOf(*this), nullptr, 0, 0, size.cx, size.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TLabel::SetFocusControl(TControl& control) {
  // The system's object would find this label before the box too, but only while it is the
  // window just before it; the name given here holds whatever order the window is made in.
  control.SetAccessibleName(Caption());
}

TGroupBox::TGroupBox(TControl& parent, const logconv::Text& caption)
    : TControl(CreateChild(parent, NativeKind::nkGroupBox, L"BUTTON", caption, BS_GROUPBOX,
                           WS_EX_CONTROLPARENT)) {
  Native().groupBoxProc = reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(
      HwndOf(*this), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(GroupBoxProcedure)));
}

logconv::Text TGroupBox::Caption() const {
  return WindowText(HwndOf(*this));
}

TRadioButton::TRadioButton(TControl& parent, const logconv::Text& caption)
    : TControl(
          CreateChild(parent, NativeKind::nkRadioButton, L"BUTTON", caption,
                      BS_AUTORADIOBUTTON |
                          // The first of a parent's radio buttons begins the group and is
                          // its tab stop.
                          (RadioButtonsOf(HwndOf(parent)).empty() ? WS_GROUP | WS_TABSTOP : 0))) {}

logconv::Text TRadioButton::Caption() const {
  return WindowText(HwndOf(*this));
}

bool TRadioButton::Checked() const {
  return ::SendMessageW(HwndOf(*this), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void TRadioButton::SetChecked(bool checked) {
  if (!checked) {
    ::SendMessageW(HwndOf(*this), BM_SETCHECK, BST_UNCHECKED, 0);
    Native().checked = false;
    return;
  }
  if (Checked()) return;
  for (TControl* other : RadioButtonsOf(::GetParent(HwndOf(*this)))) {
    ::SendMessageW(HwndOf(*other), BM_SETCHECK, other == this ? BST_CHECKED : BST_UNCHECKED, 0);
    other->Native().checked = other == this;
    // The checked one is the group's tab stop.
    LONG_PTR style = ::GetWindowLongPtrW(HwndOf(*other), GWL_STYLE);
    style = other == this ? (style | WS_TABSTOP) : (style & ~WS_TABSTOP);
    ::SetWindowLongPtrW(HwndOf(*other), GWL_STYLE, style);
  }
  Dispatch(OnClick, this);
}

}  // namespace ui
