// The form and standard controls on the system's own: a window class of the program's for the
// form, and the system's STATIC, EDIT and BUTTON controls in it, with a tooltip control for
// the hints. Unicode windows and the W functions throughout: the window's text is UTF-8 inside
// the program and UTF-16 at the system, so that a path with any letters shows as it is.
// windows.h first: the system headers after it build on what it declares.
#include "ui/win32/Win32Native.h"

#include <commctrl.h>

#include <string>
#include <vector>

#include "logconv/WideText.h"
#include "ui/toolkit/Controls.h"

namespace ui {

namespace {

constexpr wchar_t kFormClass[] = L"QuillbeckForm";
// Control IDs start well above IDOK (1) and IDCANCEL (2), which the dialog manager sends for
// Enter and Escape.
int nextControlId = 1000;

HINSTANCE Instance() {
  return ::GetModuleHandleW(nullptr);
}

logconv::Text WindowText(HWND hwnd) {
  const int length = ::GetWindowTextLengthW(hwnd);
  std::vector<wchar_t> text(static_cast<std::size_t>(length) + 1);
  const int got = ::GetWindowTextW(hwnd, text.data(), length + 1);
  return logconv::Utf8FromWide(text.data(), static_cast<std::size_t>(got > 0 ? got : 0));
}

void SetWindowText(HWND hwnd, const logconv::Text& text) {
  ::SetWindowTextW(hwnd, logconv::WideForDisplay(text).c_str());
}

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

HFONT FontOf(const NativeControl& native) {
  return native.ownFont ? native.ownFont : FormFontOf(native.form);
}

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

// Every radio button of the parent's, the one that just changed included.
std::vector<TControl*> RadioButtonsOf(HWND parent) {
  std::vector<TControl*> radios;
  for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    TControl* control = ControlOf(child);
    if (control && control->Native().kind == NativeKind::nkRadioButton) radios.push_back(control);
  }
  return radios;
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
  const std::optional<logconv::Text> path = DroppedFile(paths);
  if (!form || !form->OnDropFile || !path) return;
  Dispatch([form, path](TObject*) { form->OnDropFile(*path); }, form);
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

std::unique_ptr<NativeControl> CreateChild(const TControl& parent, NativeKind kind,
                                           const wchar_t* windowClass, const logconv::Text& caption,
                                           DWORD style, DWORD extendedStyle = 0) {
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

}  // namespace

TControl* ControlOf(HWND hwnd) {
  return hwnd ? reinterpret_cast<TControl*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA)) : nullptr;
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

TEdit::TEdit(TControl& parent)
    : TControl(CreateChild(parent, NativeKind::nkEdit, L"EDIT", "",
                           WS_TABSTOP | ES_AUTOHSCROLL | ES_LEFT, WS_EX_CLIENTEDGE)) {}

logconv::Text TEdit::Text() const {
  return WindowText(HwndOf(*this));
}

void TEdit::SetText(const logconv::Text& text) {
  Native().settingText = true;
  SetWindowText(HwndOf(*this), text);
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

TButton::TButton(TControl& parent, const logconv::Text& caption)
    : TControl(CreateChild(parent, NativeKind::nkButton, L"BUTTON", caption,
                           WS_TABSTOP | BS_PUSHBUTTON)) {}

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

TForm::TForm() : TControl(CreateForm()) {
  ::DragAcceptFiles(HwndOf(*this), TRUE);
}

logconv::Text TForm::Caption() const {
  return WindowText(HwndOf(*this));
}

void TForm::SetCaption(const logconv::Text& caption) {
  SetWindowText(HwndOf(*this), caption);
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
}

bool TForm::Visible() const {
  return ::IsWindowVisible(HwndOf(*this)) != FALSE;
}

}  // namespace ui
