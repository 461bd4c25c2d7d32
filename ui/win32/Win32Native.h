// What the Win32 backend keeps of a control, and the few things its files share. For the
// backend's own files and its tests only.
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

#include <string>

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

// What the form's window procedure does for the messages its children send to their parent;
// a group box forwards them to it. Answers whether the message was handled.
bool HandleChildMessage(HWND parent, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

}  // namespace ui
