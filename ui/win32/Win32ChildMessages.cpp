// Win32 backend: what the form does for the messages its children send to their parent (a
// click, a change, a tooltip's question, the colours of a static text). Only Win32 code lives
// here and in the other files of ui/win32/.
// windows.h first: the system headers after it build on what it declares.
#include "ui/win32/Win32Native.h"

#include <commctrl.h>

#include "logconv/base/WideText.h"
#include "ui/toolkit/Controls.h"

namespace ui {

namespace {

COLORREF ColorRef(TColor color) {
  switch (color) {
    case TColor::clBlue:
      return RGB(0, 0, 255);
    case TColor::clBtnFace:
      return ::GetSysColor(COLOR_BTNFACE);
    case TColor::clDefault:
    case TColor::clWindowText:
      break;
  }
  return ::GetSysColor(COLOR_WINDOWTEXT);
}

// The user's click on a radio button, after the system has checked it (BS_AUTORADIOBUTTON):
// OnClick runs only when it was not checked before.
void RadioButtonClicked(TRadioButton& radio) {
  NativeControl& native = radio.Native();
  const bool checkedNow = ::SendMessageW(native.hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED;
  const bool becameChecked = checkedNow && !native.checked;
  for (TControl* other : RadioButtonsOf(::GetParent(native.hwnd))) {
    other->Native().checked = ::SendMessageW(HwndOf(*other), BM_GETCHECK, 0, 0) == BST_CHECKED;
  }
  if (becameChecked) Dispatch(radio.OnClick, &radio);
}

void Command(HWND child, WORD notification) {
  TControl* control = ControlOf(child);
  if (!control) return;
  switch (control->Native().kind) {
    case NativeKind::nkButton:
      if (notification == BN_CLICKED) {
        auto* button = static_cast<TButton*>(control);
        Dispatch(button->OnClick, button);
      }
      break;
    case NativeKind::nkRadioButton:
      if (notification == BN_CLICKED) RadioButtonClicked(*static_cast<TRadioButton*>(control));
      break;
    case NativeKind::nkLabel:
      if (notification == STN_CLICKED) {
        auto* label = static_cast<TLabel*>(control);
        Dispatch(label->OnClick, label);
      }
      break;
    case NativeKind::nkEdit:
      if (notification == EN_CHANGE && !control->Native().settingText) {
        auto* edit = static_cast<TEdit*>(control);
        Dispatch(edit->OnChange, edit);
      }
      break;
    case NativeKind::nkForm:
    case NativeKind::nkGroupBox:
      break;
  }
}

// The tooltip asks for the text of the control under the pointer: its hint, while it is to be
// shown, or nothing, which shows no tip.
void AnswerTooltip(NMTTDISPINFOW& info) {
  TControl* control = ControlOf(reinterpret_cast<HWND>(info.hdr.idFrom));
  static wchar_t nothing[] = L"";
  info.lpszText = nothing;
  info.hinst = nullptr;
  if (!control || !control->ShowHint() || control->Hint().empty()) return;
  NativeControl& native = control->Native();
  ::SendMessageW(native.tooltip, TTM_SETDELAYTIME, TTDT_INITIAL, 500);
  ::SendMessageW(native.tooltip, TTM_SETDELAYTIME, TTDT_AUTOPOP, Application().HintDisplayTime());
  native.shownHint = logconv::WideForDisplay(control->Hint());
  info.lpszText = native.shownHint.data();
}

}  // namespace

LRESULT CALLBACK GroupBoxProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const TControl* control = ControlOf(hwnd);
  const WNDPROC own = control ? control->Native().groupBoxProc : nullptr;
  try {
    LRESULT result = 0;
    // The radio buttons inside report to the group box; the form handles what they say.
    if (HandleChildMessage(hwnd, message, wParam, lParam, result)) return result;
  } catch (...) {
  }
  return own ? ::CallWindowProcW(own, hwnd, message, wParam, lParam)
             : ::DefWindowProcW(hwnd, message, wParam, lParam);
}

bool HandleChildMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (message) {
    case WM_COMMAND:
      // IDOK and IDCANCEL, which the dialog manager sends for Enter and Escape, are no
      // control's, and so do nothing, whatever window they name.
      if (lParam != 0 && LOWORD(wParam) == ::GetDlgCtrlID(reinterpret_cast<HWND>(lParam))) {
        Command(reinterpret_cast<HWND>(lParam), HIWORD(wParam));
      }
      result = 0;
      return true;
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      if (header->code != TTN_GETDISPINFOW) return false;
      AnswerTooltip(*reinterpret_cast<NMTTDISPINFOW*>(lParam));
      result = 0;
      return true;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
      const TControl* control = ControlOf(reinterpret_cast<HWND>(lParam));
      // A read-only edit box keeps the system's colours.
      if (!control || control->Native().kind == NativeKind::nkEdit) return false;
      const auto dc = reinterpret_cast<HDC>(wParam);
      ::SetTextColor(dc, ColorRef(control->Native().textColor));
      ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
      result = reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_BTNFACE));
      return true;
    }
    default:
      return false;
  }
}

}  // namespace ui
