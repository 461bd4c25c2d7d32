// What only the Win32 backend can show: the system's own messages to its controls, the
// keyboard in the real event loop, the real message box and the real file-open dialog.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "logconv/base/WideText.h"
#include "tests/support/Disk.h"
#include "tests/support/ForeignFolder.h"
#include "tests/support/LogAlone.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/FakeDialogs.h"
#include "tests/ui/ShownWindow.h"
#include "tests/ui/UserInput.h"
#include "ui/Unit1.h"
#include "ui/win32/Win32Native.h"

#include <oleacc.h>

using namespace testing_support;

namespace {

// Runs steps from the real event loop; once the loop has handled what they posted (timers
// come after posted messages), ends it.
void InTheEventLoop(std::function<void()> steps) {
  RunSoon([steps] {
    steps();
    RunSoon([] { ui::TerminateApplication(); });
  });
  ui::Application().Run();
}

// Presses and releases a key on whatever has the focus, as the keyboard would: through the
// thread's message queue, so that the event loop sees it.
void PressKey(WORD key) {
  const HWND focus = ::GetFocus();
  ::PostMessageA(focus, WM_KEYDOWN, key, 1);
  ::PostMessageA(focus, WM_KEYUP, key, 0xC0000001);
}

// The edit box somewhere inside a window, or nullptr.
HWND EditInside(HWND window) {
  if (!window) return nullptr;
  HWND found = nullptr;
  ::EnumChildWindows(
      window,
      [](HWND child, LPARAM result) -> BOOL {
        char name[16] = {};
        ::GetClassNameA(child, name, sizeof name);
        if (::lstrcmpiA(name, "Edit") != 0) return TRUE;
        *reinterpret_cast<HWND*>(result) = child;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

// This program's top-level window of the class "#32770" (the system's dialogs) with this
// caption. Other programs under the same Wine may show dialogs of that name at the same time.
HWND SystemDialog(const char* caption) {
  for (HWND found = ::FindWindowExA(nullptr, nullptr, "#32770", caption); found;
       found = ::FindWindowExA(nullptr, found, "#32770", caption)) {
    DWORD process = 0;
    ::GetWindowThreadProcessId(found, &process);
    if (process == ::GetCurrentProcessId()) return found;
  }
  return nullptr;
}

class Win32Window : public ShownWindow {};

// Laid out as designed at 96 pixels per inch and scaled once at creation, so that the window
// is as sharp and as roomy on a screen at 125 to 200 %.
TEST_F(Win32Window, shouldScaleTheWindowByTheScreensDpi) {
  const char* expected = std::getenv("QUILLBECK_EXPECTED_DPI");
  const int dpi = expected ? std::atoi(expected) : 96;
  EXPECT_EQ(ui::ScreenDpi(), dpi);
  RECT client{};
  ::GetClientRect(ui::HwndOf(*form_), &client);
  EXPECT_EQ(client.right, ::MulDiv(414, dpi, 96));
  EXPECT_EQ(client.bottom, ::MulDiv(124, dpi, 96));
  RECT button{};
  ::GetWindowRect(ui::HwndOf(*form_->Button3), &button);
  EXPECT_EQ(button.right - button.left, ::MulDiv(73, dpi, 96));
  // The form's font, which the buttons show, grows by the same factor.
  const auto font =
      reinterpret_cast<HFONT>(::SendMessageA(ui::HwndOf(*form_->Button3), WM_GETFONT, 0, 0));
  LOGFONTA logical{};
  ASSERT_NE(::GetObjectA(font, sizeof logical, &logical), 0);
  EXPECT_EQ(logical.lfHeight, -::MulDiv(11, dpi, 96));
}

// What a screen reader gets through the system's accessibility interface (oleacc), as it asks
// for each control's object by its window.
std::string AccessibleText(HWND hwnd, bool description) {
  IAccessible* accessible = nullptr;
  const HRESULT found =
      ::AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                   reinterpret_cast<void**>(&accessible));
  if (FAILED(found)) {
    char failure[40];
    std::snprintf(failure, sizeof failure, "<no object: 0x%08lx>",
                  static_cast<unsigned long>(found));
    return failure;
  }
  VARIANT self{};
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR text = nullptr;
  const HRESULT got = description ? accessible->get_accDescription(self, &text)
                                  : accessible->get_accName(self, &text);
  accessible->Release();
  if (FAILED(got)) return "<failed>";
  if (!text) return "";
  char bytes[512] = {};
  ::WideCharToMultiByte(CP_ACP, 0, text, -1, bytes, sizeof bytes - 1, nullptr, nullptr);
  ::SysFreeString(text);
  return bytes;
}

TEST_F(Win32Window, shouldNameEveryControlForAssistiveTechnology) {
  ASSERT_TRUE(SUCCEEDED(::CoInitialize(nullptr)));
  form_->ChooseSource("C:\\logs\\the weekend\\contest.cbr");
  const std::pair<ui::TControl*, const char*> names[] = {
      {form_->Label2.get(), "Source file"}, {form_->Edit1.get(), "Source file"},
      {form_->Button1.get(), "Browse"},     {form_->Button2.get(), "Exit"},
      {form_->Button3.get(), "Change"},     {form_->RadioButton1.get(), "serial number"},
      {form_->RadioButton2.get(), "other"}, {form_->Edit2.get(), "Control group sent: other"}};
  for (const auto& [control, name] : names) {
    EXPECT_EQ(AccessibleText(ui::HwndOf(*control), false), name) << control->Name();
  }
  EXPECT_EQ(AccessibleText(ui::HwndOf(*form_->Edit1), true), "C:\\logs\\the weekend\\contest.cbr");
  ::CoUninitialize();
}

// A control that has a hint and no label of its own still answers the hint as its
// description.
TEST(Win32Accessibility, shouldDescribeAControlByItsHintWithoutALabel) {
  ASSERT_TRUE(SUCCEEDED(::CoInitialize(nullptr)));
  {
    ui::TForm form(Disk());
    ui::TEdit edit(form);
    edit.SetHint("C:\\logs\\weekend.cbr");
    EXPECT_EQ(AccessibleText(ui::HwndOf(edit), true), "C:\\logs\\weekend.cbr");
  }
  ::CoUninitialize();
}

TEST_F(Win32Window, shouldRunTheHandlerOfAButtonClickedByTheSystem) {
  FakeDialogs dialogs;
  ui::ScopedDialogProvider scoped(dialogs);
  ::SendMessageA(ui::HwndOf(*form_->Button3), BM_CLICK, 0, 0);
  ProcessEvents();
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, "No Source File!");
}

TEST_F(Win32Window, shouldBuildTheWindowOfTheSystemsOwnControls) {
  char name[64] = {};
  const std::pair<ui::TControl*, const char*> classes[] = {
      {form_->Edit1.get(), "Edit"},       {form_->Button1.get(), "Button"},
      {form_->GroupBox1.get(), "Button"}, {form_->RadioButton1.get(), "Button"},
      {form_->Label2.get(), "Static"},    {form_->Edit2.get(), "Edit"}};
  for (const auto& [control, windowClass] : classes) {
    ::GetClassNameA(ui::HwndOf(*control), name, sizeof name);
    EXPECT_STRCASEEQ(name, windowClass) << control->Name();
  }
  ::GetClassNameA(ui::HwndOf(*form_), name, sizeof name);
  EXPECT_STREQ(name, "QuillbeckForm");
  const auto style = ::GetWindowLongPtrA(ui::HwndOf(*form_), GWL_STYLE);
  EXPECT_EQ(style & WS_OVERLAPPEDWINDOW, WS_OVERLAPPEDWINDOW);
  EXPECT_NE(::GetWindowLongPtrA(ui::HwndOf(*form_->Edit2), GWL_STYLE) & ES_UPPERCASE, 0);
  EXPECT_NE(::GetWindowLongPtrA(ui::HwndOf(*form_->Label2), GWL_STYLE) & SS_NOTIFY, 0);
  // No control answers to the IDs the dialog manager sends for Enter and Escape.
  for (const auto& [control, windowClass] : classes) {
    const auto id = ::GetDlgCtrlID(ui::HwndOf(*control));
    EXPECT_NE(id, IDOK);
    EXPECT_NE(id, IDCANCEL);
  }
}

TEST_F(Win32Window, shouldMoveTheChoiceWithTheArrowKeysInTheEventLoop) {
  TypeKeys(*form_->Edit2, "kr");
  ClickWithMouse(*form_->RadioButton1);
  ASSERT_FALSE(form_->Edit2->Enabled());
  InTheEventLoop([this] {
    ::SetFocus(ui::HwndOf(*form_->RadioButton1));
    PressKey(VK_DOWN);
  });
  EXPECT_TRUE(form_->RadioButton2->Checked());
  EXPECT_FALSE(form_->RadioButton1->Checked());
  EXPECT_TRUE(form_->Edit2->Enabled());  // RadioButton2Click ran
}

// The focus comes back to the control that had it when the window is active again, unless
// that control was disabled meanwhile: then to an enabled one, never to a dead control.
TEST_F(Win32Window, shouldGiveTheFocusBackToAnEnabledControlOnly) {
  TypeKeys(*form_->Edit2, "kr");
  ASSERT_TRUE(form_->Edit2->Enabled());
  const HWND form = ui::HwndOf(*form_);
  const HWND other = ::CreateWindowExW(0, L"STATIC", L"another program", WS_POPUP | WS_VISIBLE, 0,
                                       0, 100, 40, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(other, nullptr);
  InTheEventLoop([this, form] {
    ::SetActiveWindow(form);
    ::SetFocus(ui::HwndOf(*form_->Edit2));
  });
  ASSERT_EQ(::GetFocus(), ui::HwndOf(*form_->Edit2));
  InTheEventLoop([other] { ::SetActiveWindow(other); });
  form_->Edit2->SetEnabled(false);
  InTheEventLoop([form] { ::SetActiveWindow(form); });
  const HWND focus = ::GetFocus();
  EXPECT_NE(focus, ui::HwndOf(*form_->Edit2));
  EXPECT_TRUE(focus && ::IsChild(form, focus) && ::IsWindowEnabled(focus));
  ::DestroyWindow(other);
}

// The window has no default button, so none may look like one: a push button that the Tab
// key brings the focus to keeps the plain look (the dialog manager would make it the default
// one), and Space still presses it.
TEST_F(Win32Window, shouldDrawNoButtonAsTheDefaultOne) {
  FakeDialogs dialogs;
  ui::ScopedDialogProvider scoped(dialogs);
  const auto looksDefault = [](const ui::TControl& button) {
    return (::GetWindowLongPtrW(ui::HwndOf(button), GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
  };
  std::vector<std::string> defaultLooking;
  std::vector<std::string> focused;
  // Browse, Exit, Change, in the Tab order from the source box: each Tab is handled by the
  // event loop before the next step looks.
  std::function<void(int)> step = [&](int tabsLeft) {
    for (const ui::TControl* button : {static_cast<const ui::TControl*>(form_->Button1.get()),
                                       static_cast<const ui::TControl*>(form_->Button2.get()),
                                       static_cast<const ui::TControl*>(form_->Button3.get())}) {
      if (::GetFocus() == ui::HwndOf(*button)) focused.push_back(button->Name());
      if (looksDefault(*button)) defaultLooking.push_back(button->Name());
    }
    if (tabsLeft == 0) {
      PressKey(VK_SPACE);
      RunSoon([] { ui::TerminateApplication(); });
      return;
    }
    PressKey(VK_TAB);
    RunSoon([&step, tabsLeft] { step(tabsLeft - 1); });
  };
  RunSoon([&] {
    ::SetFocus(ui::HwndOf(*form_->Edit1));
    step(3);
  });
  ui::Application().Run();
  EXPECT_EQ(focused, (std::vector<std::string>{"Button1", "Button2", "Button3"}));
  EXPECT_TRUE(defaultLooking.empty()) << defaultLooking.front();
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, "No Source File!");
}

TEST_F(Win32Window, shouldTriggerNothingWithEnterOrEscape) {
  FakeDialogs dialogs;
  ui::ScopedDialogProvider scoped(dialogs);
  InTheEventLoop([this] {
    for (ui::TControl* focus : {static_cast<ui::TControl*>(form_->Button3.get()),
                                static_cast<ui::TControl*>(form_->Edit2.get()),
                                static_cast<ui::TControl*>(form_->Button2.get())}) {
      ::SetFocus(ui::HwndOf(*focus));
      PressKey(VK_RETURN);
      PressKey(VK_ESCAPE);
      ::PostMessageA(ui::HwndOf(*focus), WM_CHAR, VK_RETURN, 1);
    }
  });
  // What the dialog manager sends for Enter and Escape, naming the focused control.
  for (ui::TControl* focus : {static_cast<ui::TControl*>(form_->Button3.get()),
                              static_cast<ui::TControl*>(form_->Label2.get())}) {
    for (const WPARAM command : {IDOK, IDCANCEL}) {
      ::SendMessageA(ui::HwndOf(*form_), WM_COMMAND, command,
                     reinterpret_cast<LPARAM>(ui::HwndOf(*focus)));
    }
  }
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_TRUE(dialogs.fileRequests.empty());
  EXPECT_TRUE(form_->Visible());
}

// Unchecked by the program, the button is unchecked on the screen too; the user's click then
// checks it and runs OnClick, and a click on a button already checked runs nothing.
TEST_F(Win32Window, shouldUncheckARadioButtonOnTheScreenSoThatAClickChecksItAgain) {
  int clicks = 0;
  form_->RadioButton1->OnClick = [&](ui::TObject*) { ++clicks; };
  const HWND serial = ui::HwndOf(*form_->RadioButton1);
  ASSERT_EQ(::SendMessageW(serial, BM_GETCHECK, 0, 0), BST_CHECKED);
  ClickWithMouse(*form_->RadioButton1);
  EXPECT_EQ(clicks, 0);
  form_->RadioButton1->SetChecked(false);
  EXPECT_EQ(::SendMessageW(serial, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_FALSE(form_->RadioButton1->Checked());
  ClickWithMouse(*form_->RadioButton1);
  EXPECT_EQ(::SendMessageW(serial, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_TRUE(form_->RadioButton1->Checked());
  EXPECT_EQ(clicks, 1);
  ClickWithMouse(*form_->RadioButton1);
  EXPECT_EQ(clicks, 1);
}

// Tab reaches the group at its checked button only, as the system's dialogs do; the arrow keys
// move within it.
TEST_F(Win32Window, shouldMakeOnlyTheCheckedRadioButtonATabStop) {
  const HWND serial = ui::HwndOf(*form_->RadioButton1);
  const HWND other = ui::HwndOf(*form_->RadioButton2);
  const auto tabStop = [](HWND button) {
    return (::GetWindowLongPtrW(button, GWL_STYLE) & WS_TABSTOP) != 0;
  };
  EXPECT_TRUE(tabStop(serial));
  EXPECT_FALSE(tabStop(other));
  ClickWithMouse(*form_->RadioButton2);
  EXPECT_FALSE(tabStop(serial));
  EXPECT_TRUE(tabStop(other));
  // From Change, the next stop is the checked choice, and the one after it the text box.
  const HWND form = ui::HwndOf(*form_);
  const HWND change = ui::HwndOf(*form_->Button3);
  EXPECT_EQ(::GetNextDlgTabItem(form, change, FALSE), other);
  EXPECT_EQ(::GetNextDlgTabItem(form, other, FALSE), ui::HwndOf(*form_->Edit2));
}

// With the keyboard alone: Tab from Exit onto Change, then Enter. No button is the default and
// Enter reaches no dialog manager, so nothing is pressed.
TEST_F(Win32Window, shouldPressNothingWhenEnterFollowsTabOntoChange) {
  FakeDialogs dialogs;
  ui::ScopedDialogProvider scoped(dialogs);
  HWND focusAfterTab = nullptr;
  InTheEventLoop([this, &focusAfterTab] {
    ::SetFocus(ui::HwndOf(*form_->Button2));
    PressKey(VK_TAB);
    RunSoon([&focusAfterTab] {
      focusAfterTab = ::GetFocus();
      PressKey(VK_RETURN);
    });
  });
  EXPECT_EQ(focusAfterTab, ui::HwndOf(*form_->Button3));
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_TRUE(form_->Visible());
}

TEST_F(Win32Window, shouldShowTheSystemsMessageBoxClosedWithEnter) {
  bool seen = false;
  RunSoon([&seen] {
    HWND box = nullptr;
    WaitUntil([&box] { return (box = SystemDialog("Error")) != nullptr; }, 5000);
    ASSERT_NE(box, nullptr);
    char text[256] = {};
    ::GetDlgItemTextA(box, 0xFFFF, text, sizeof text);  // the box's text is its static 0xFFFF
    EXPECT_STREQ(text, "No Source File!");
    // An error, so the stop sign: the box's icon is the system's IDI_HAND (32513), not the
    // warning IDI_EXCLAMATION (32515).
    HWND icon = ::GetDlgItem(box, 0x14);         // where Windows puts it
    if (!icon) icon = ::GetDlgItem(box, 0x440);  // where Wine puts it
    ASSERT_NE(icon, nullptr);
    const auto shown = reinterpret_cast<HICON>(::SendMessageW(icon, STM_GETICON, 0, 0));
    EXPECT_EQ(shown, ::LoadIconW(nullptr, MAKEINTRESOURCEW(32513)));
    EXPECT_NE(shown, ::LoadIconW(nullptr, MAKEINTRESOURCEW(32515)));
    seen = true;
    ::PostMessageA(::GetDlgItem(box, IDOK), WM_KEYDOWN, VK_RETURN, 1);
    ::PostMessageA(::GetDlgItem(box, IDOK), WM_KEYUP, VK_RETURN, 0xC0000001);
  });
  ::SendMessageA(ui::HwndOf(*form_->Button3), BM_CLICK, 0, 0);
  EXPECT_TRUE(seen);
  EXPECT_EQ(SystemDialog("Error"), nullptr);
}

// The keyboard's focus is where a keyboard user needs it: on the first control in the Tab
// order as the window opens, and back on the control that had it once a message box or the
// open dialog closes.
TEST_F(Win32Window, shouldKeepTheKeyboardsFocusWhereTheUserLeftIt) {
  EXPECT_EQ(::GetFocus(), ui::HwndOf(*form_->Edit1));
  // The control gets the focus and is pressed; the system's window it opens (captioned so) is
  // answered with command, and the focus must be back on the control afterwards.
  const auto pressAndAnswer = [](ui::TControl& control, const char* caption, WPARAM command) {
    ::SetFocus(ui::HwndOf(control));
    RunSoon([caption, command] {
      HWND shown = nullptr;
      WaitUntil([&shown, caption] { return (shown = SystemDialog(caption)) != nullptr; }, 10000);
      if (shown) ::PostMessageA(shown, WM_COMMAND, command, 0);
    });
    ::SendMessageA(ui::HwndOf(control), BM_CLICK, 0, 0);
    ProcessEvents();
    EXPECT_EQ(SystemDialog(caption), nullptr) << caption;
    EXPECT_EQ(::GetFocus(), ui::HwndOf(control)) << caption;
  };
  pressAndAnswer(*form_->Button3, "Error", IDOK);
  pressAndAnswer(*form_->Button1, "Open", IDCANCEL);
}

const std::string kContact = "QSO: 14000 CW 2003-01-01 0000 N0CALL 599 001 N1CALL 599 002\r\n";

// What the box, the tooltip and a rewrite make of a log chosen in kForeignFolder.
void ExpectChosenAndRewritten(ui::TForm1& form, const std::string& log) {
  EXPECT_EQ(form.Edit1->Hint(), log);
  // Shortened in whole folders, in UTF-16 as the system shows it; the tooltip has it all.
  wchar_t shown[512] = {};
  ::GetWindowTextW(ui::HwndOf(*form.Edit1), shown, 512);
  const std::wstring end = L"\\...\\" + kWideForeignFolder + L"\\log.cbr";
  const std::wstring box(shown);
  EXPECT_TRUE(box.size() > end.size() && box.compare(box.size() - end.size(), end.size(), end) == 0)
      << "the box shows " << form.Edit1->Text();
  RestThePointerOn(*form.Edit1);
  ASSERT_TRUE(WaitUntil([] { return TooltipVisible(); }, 3000));
  EXPECT_EQ(TooltipText(), log);
  HideTooltip();
  FakeDialogs dialogs;
  ui::ScopedDialogProvider scoped(dialogs);
  ClickWithMouse(*form.Button3);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, "All sent control groups changed!");
  EXPECT_NE(ReadBytes(log).find("N0CALL 599    1 N1CALL"), std::string::npos);
  EXPECT_FALSE(Exists(kForeignFolder + "\\temp.txt"));
}

TEST_F(Win32Window, shouldTakeAPathTypedIntoTheSystemsOpenDialog) {
  TempFolder folder;
  MakeFolder(kForeignFolder);
  const std::string typed = folder.Path() + "\\" + kForeignFolder + "\\log.cbr";
  WriteBytes(typed, kContact);
  TempFolder elsewhere;
  bool seen = false;
  RunSoon([&seen, typed] {
    HWND dialog = nullptr;
    WaitUntil([&dialog] { return (dialog = SystemDialog("Open")) != nullptr; }, 10000);
    ASSERT_NE(dialog, nullptr);
    // The file name box of the explorer-style dialog is the combo box cmb13 (0x47C), or the
    // edit box edt1 (0x480) of the older one; either way an edit box takes the keys.
    // The first filter is chosen as the dialog opens: the file type box (cmb1) shows it.
    wchar_t filter[64] = {};
    const HWND types = ::GetDlgItem(dialog, 0x470);
    const auto chosen = ::SendMessageW(types, CB_GETCURSEL, 0, 0);
    ::SendMessageW(types, CB_GETLBTEXT, static_cast<WPARAM>(chosen),
                   reinterpret_cast<LPARAM>(filter));
    EXPECT_EQ(logconv::Utf8FromWide(filter), "CBR Files (*.CBR)");
    EXPECT_EQ(chosen, 0);
    HWND name = EditInside(::GetDlgItem(dialog, 0x47C));
    if (!name) name = ::GetDlgItem(dialog, 0x480);
    if (!name) ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);  // so that the test goes on
    ASSERT_NE(name, nullptr);
    ::SetFocus(name);
    // The letters as a keyboard types them, in UTF-16.
    for (const wchar_t c : logconv::WideForDisplay(typed)) ::SendMessageW(name, WM_CHAR, c, 1);
    seen = true;
    ::PostMessageA(name, WM_KEYDOWN, VK_RETURN, 1);
    ::PostMessageA(name, WM_KEYUP, VK_RETURN, 0xC0000001);
  });
  ::SendMessageA(ui::HwndOf(*form_->Button1), BM_CLICK, 0, 0);
  ASSERT_TRUE(seen);
  // The current folder is as the system's dialog leaves it (Wine's leaves it where it was):
  // the rewrite finds the log's folder from its full name all the same.
  ExpectChosenAndRewritten(*form_, typed);
}

// The box holds what was typed in UTF-16; the log gets it in the ANSI code page, as the
// system's 8-bit programs write it, upper-cased by the box as it is typed.
TEST_F(Win32Window, shouldWriteTheTypedTextIntoTheLogInTheAnsiCodePage) {
  TempFolder folder;
  WriteBytes("log.cbr", kContact);
  FakeDialogs dialogs;
  ui::ScopedDialogProvider scoped(dialogs);
  dialogs.fileAnswers = {folder.Path() + "\\log.cbr"};
  ClickWithMouse(*form_->Button1);
  TypeKeys(*form_->Edit2, "k\xC3\xBC");          // "kü"
  EXPECT_EQ(form_->Edit2->Text(), "K\xC3\x9C");  // "KÜ", in the window's UTF-8
  ClickWithMouse(*form_->Button3);
  char capital[8] = {};
  ::WideCharToMultiByte(CP_ACP, 0, L"\u00DC", 1, capital, sizeof capital, nullptr, nullptr);
  ASSERT_EQ(std::string(capital).size(), 1u) << "the code page has no capital U umlaut";
  EXPECT_NE(ReadBytes("log.cbr").find(std::string("N0CALL 599 K") + capital + " N1CALL"),
            std::string::npos)
      << ReadBytes("log.cbr");

  // A letter the code page has no byte for would reach the log as another one: refused, and
  // the log is left as it was.
  WriteBytes("log.cbr", kContact);
  DeleteWholeText(*form_->Edit2);
  TypeKeys(*form_->Edit2, "\xE6\x97\xA5");  // "日"
  dialogs.messages.clear();
  ClickWithMouse(*form_->Button3);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].kind, ui::MessageKind::mkError);
  EXPECT_EQ(dialogs.messages[0].text,
            "The fixed text holds \"\xE6\x97\xA5\", which the log cannot hold in this system's "
            "code page (" +
                std::to_string(::GetACP()) + "), so nothing was changed.");
  EXPECT_TRUE(LogAloneHolding("log.cbr", kContact));
}

// The shell hands a dropped file's name over in UTF-16 (a "wide" DROPFILES block).
TEST_F(Win32Window, shouldTakeADroppedLogWhoseFolderTheAnsiCodePageCannotHold) {
  TempFolder folder;
  MakeFolder(kForeignFolder);
  const std::string log = folder.Path() + "\\" + kForeignFolder + "\\log.cbr";
  WriteBytes(log, kContact);
  TempFolder elsewhere;
  DropOnto(*form_, {log});
  ExpectChosenAndRewritten(*form_, log);
}

}  // namespace
