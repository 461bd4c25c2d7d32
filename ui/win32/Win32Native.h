// Win32 backend, for its own files and its tests only: what it keeps of a control, and the
// few things its files share.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// After windows.h, which they build on.
#include <commctrl.h>
#include <shellapi.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/toolkit/Controls.h"

namespace ui {

enum class NativeKind { nkForm, nkEdit, nkButton, nkLabel, nkGroupBox, nkRadioButton };

struct NativeControl {
  NativeKind kind = NativeKind::nkForm;
  HWND hwnd = nullptr;
  // The window of the form the control lies on (its own for the form).
  HWND form = nullptr;
  // The form's tooltip control, which shows the hints of all its controls.
  HWND tooltip = nullptr;
  // A font of the control's own, deleted with it; otherwise the form's is used.
  HFONT ownFont = nullptr;
  TColor textColor = TColor::clDefault;
  // A radio button's state as the window last knew it, so that OnClick runs only when it
  // becomes checked.
  bool checked = false;
  // Set while the program itself changes an edit box's text, which is no change by the user.
  bool settingText = false;
  // The group box's own window procedure, which the backend's stands in front of.
  WNDPROC groupBoxProc = nullptr;
  // The text the tooltip is showing, kept alive while it does.
  std::wstring shownHint;
};

inline HWND HwndOf(const TControl& control) {
  return control.Native().hwnd;
}

// Pixels on this screen for pixels at 96 pixels per inch, and back: the window is laid out as
// designed and scaled once at creation, as a form with Scaled on is.
int Scaled(int designed);
int Unscaled(int pixels);
// The screen's pixels per inch, as the system tells a program that is aware of them.
int ScreenDpi();

// Makes the control's window tell the system's accessibility interface the control's own
// accessible name and its hint as its description, each where set.
void AnswerAccessibilityWithOwnName(HWND hwnd);

// The control whose window this is, or nullptr.
TControl* ControlOf(HWND hwnd);

// What the backend's files share (Win32Window.cpp unless said otherwise).
HINSTANCE Instance();
// A window's text, and a text given to it, in the program's UTF-8.
logconv::Text WindowText(HWND hwnd);
void ShowText(HWND hwnd, const logconv::Text& text);
// The font the control shows: its own, or else the form's.
HFONT FontOf(const NativeControl& native);
// A control's window as a child of parent's, in the form's font and a tool of its tooltip.
std::unique_ptr<NativeControl> CreateChild(const TControl& parent, NativeKind kind,
                                           const wchar_t* windowClass, const logconv::Text& caption,
                                           DWORD style, DWORD extendedStyle = 0);
// Every radio button of the parent's (Win32Controls.cpp).
std::vector<TControl*> RadioButtonsOf(HWND parent);
// The group box's window procedure, in front of the system's (Win32ChildMessages.cpp).
LRESULT CALLBACK GroupBoxProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// What the form's window procedure does for the messages its children send to their parent;
// a group box forwards them to it. Answers whether the message was handled.
bool HandleChildMessage(HWND parent, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

}  // namespace ui
