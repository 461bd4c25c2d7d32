// The main window and the start-up, as a user meets them, on any backend: the state table of
// the choice, Browse and Cancel, the tooltip, Change with and without a log, the boxes, Exit
// and the close box, and the exit codes. Written on the toolkit interface and on UserInput.h
// only; real controls, real input events and real rewrites, with the dialogs answered by a
// FakeDialogs (each backend's own tests show its real dialogs once).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "display/PathDisplay.h"
#include "logconv/base/InOutError.h"
#include "tests/support/Disk.h"
#include "tests/support/LogAlone.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/FakeDialogs.h"
#include "tests/ui/ShownWindow.h"
#include "tests/ui/UserInput.h"
#include "ui/Shell.h"
#include "ui/Unit1.h"

using namespace testing_support;
using ui::MessageKind;

namespace {

const char kQso[] = "QSO: 14000 CW 2003-01-01 0000 N0CALL 599 001 N1CALL 599 002";
const char kFilter[] = "CBR Files (*.CBR)|*.CBR|All Files|*.*";

class Window : public ShownWindow {
 protected:
  // The messages shown so far, as "caption: text".
  std::string LastMessage() const {
    if (dialogs_.messages.empty()) return "(none)";
    return dialogs_.messages.back().caption + ": " + dialogs_.messages.back().text;
  }
  FakeDialogs dialogs_;
  ui::ScopedDialogProvider scoped_{dialogs_};
};

TEST_F(Window, shouldStartWithSerialNumberCheckedAndEverythingEmpty) {
  EXPECT_EQ(form_->Caption(), "Quillbeck");
  // The label beside the source box names it, for every backend's screen readers.
  EXPECT_EQ(form_->Edit1->AccessibleName(), "Source file");
  EXPECT_EQ(ui::Application().HintDisplayTime(), 4000);
  EXPECT_TRUE(form_->RadioButton1->Checked());
  EXPECT_FALSE(form_->RadioButton2->Checked());
  EXPECT_TRUE(form_->Edit2->Enabled());
  EXPECT_EQ(form_->Edit2->Text(), "");
  EXPECT_EQ(form_->Edit1->Text(), "");
  EXPECT_TRUE(form_->Edit1->ReadOnly());
  EXPECT_EQ(form_->Edit1->Hint(), "");
  EXPECT_FALSE(form_->Edit1->ShowHint());
  EXPECT_EQ(form_->Edit2->CharCase(), ui::TEditCharCase::ecUpperCase);
}

// What the control shows as its caption, or an edit box as its text.
std::string CaptionOf(const ui::TControl& control) {
  if (const auto* button = dynamic_cast<const ui::TButton*>(&control)) return button->Caption();
  if (const auto* label = dynamic_cast<const ui::TLabel*>(&control)) return label->Caption();
  if (const auto* group = dynamic_cast<const ui::TGroupBox*>(&control)) return group->Caption();
  if (const auto* radio = dynamic_cast<const ui::TRadioButton*>(&control)) return radio->Caption();
  if (const auto* edit = dynamic_cast<const ui::TEdit*>(&control)) return edit->Text();
  return "(a control without a caption)";
}

TEST_F(Window, shouldPlaceEveryControlAsDesigned) {
  struct Place {
    ui::TControl* control;
    int left, top, width, height;  // 0: sized to its text
    std::string caption;
  };
  const Place places[] = {
      {form_->Label2.get(), 16, 4, 0, 0, "Source file"},
      {form_->Edit1.get(), 16, 16, 289, 21, ""},
      {form_->Button1.get(), 320, 16, 75, 25, "Browse"},
      {form_->Button2.get(), 320, 80, 75, 25, "Exit"},
      {form_->Button3.get(), 320, 48, 73, 25, "Change"},
      {form_->GroupBox1.get(), 16, 48, 289, 57, "Control group sent "},
      {form_->RadioButton1.get(), 8, 16, 89, 17, "serial number"},
      {form_->RadioButton2.get(), 8, 32, 89, 17, "other"},
      {form_->Edit2.get(), 112, 80, 185, 21, ""},
      {form_->Label1.get(), 16, 112, 0, 0, "v.1.00"},
  };
  EXPECT_EQ(form_->ClientWidth(), 414);
  EXPECT_EQ(form_->ClientHeight(), 124);
  for (const auto& place : places) {
    SCOPED_TRACE(place.control->Name());
    EXPECT_EQ(CaptionOf(*place.control), place.caption);
    EXPECT_EQ(place.control->Left(), place.left);
    EXPECT_EQ(place.control->Top(), place.top);
    if (place.width > 0) {
      EXPECT_EQ(place.control->Width(), place.width);
    }
    if (place.height > 0) {
      EXPECT_EQ(place.control->Height(), place.height);
    }
    // Every control lies inside the client area.
    EXPECT_GE(LeftInWindow(*place.control), 0);
    EXPECT_GE(TopInWindow(*place.control), 0);
    EXPECT_LE(LeftInWindow(*place.control) + place.control->Width(), 414);
    EXPECT_LE(TopInWindow(*place.control) + place.control->Height(), 124);
  }
}

// The rule every backend's fonts must keep: no caption is cut short in its designed width.
TEST_F(Window, shouldShowEveryCaptionWhole) {
  for (ui::TControl* control : std::initializer_list<ui::TControl*>{
           form_->Label1.get(), form_->Label2.get(), form_->Button1.get(), form_->Button2.get(),
           form_->Button3.get(), form_->RadioButton1.get(), form_->RadioButton2.get(),
           form_->GroupBox1.get()}) {
    EXPECT_LE(WidthNeededForCaption(*control), control->Width()) << control->Name();
  }
}

TEST_F(Window, shouldMoveTheChoiceAsTheStateTableSays) {
  ui::TEdit& edit2 = *form_->Edit2;
  // Typing with "serial number" checked and Edit2 empty switches to "other".
  TypeKeys(edit2, "kr");
  EXPECT_TRUE(form_->RadioButton2->Checked());
  EXPECT_TRUE(edit2.Enabled());
  EXPECT_EQ(edit2.Text(), "KR");
  // Checking "serial number" with text greys Edit2 out and keeps its text.
  ClickWithMouse(*form_->RadioButton1);
  EXPECT_TRUE(form_->RadioButton1->Checked());
  EXPECT_FALSE(form_->RadioButton2->Checked());
  EXPECT_FALSE(edit2.Enabled());
  EXPECT_EQ(edit2.Text(), "KR");
  // Clicking the one already checked changes nothing.
  ClickWithMouse(*form_->RadioButton1);
  EXPECT_FALSE(edit2.Enabled());
  // Checking "other" brings it back, text unchanged.
  ClickWithMouse(*form_->RadioButton2);
  EXPECT_TRUE(edit2.Enabled());
  EXPECT_EQ(edit2.Text(), "KR");
  // Deleting the whole text is a change too: "other" stays checked, with no second OnClick.
  int clicks = 0;
  form_->RadioButton2->OnClick = [&](ui::TObject*) { ++clicks; };
  DeleteWholeText(edit2);
  EXPECT_EQ(edit2.Text(), "");
  EXPECT_TRUE(form_->RadioButton2->Checked());
  EXPECT_TRUE(edit2.Enabled());
  EXPECT_EQ(clicks, 0);
  // Checking "serial number" with an empty Edit2 leaves it as it was.
  ClickWithMouse(*form_->RadioButton1);
  EXPECT_TRUE(edit2.Enabled());
}

// Unchecking a radio button leaves its group with none checked and runs nothing; checking it
// again runs its OnClick once more.
TEST_F(Window, shouldUncheckARadioButtonWithoutRunningAnything) {
  int clicks = 0;
  form_->RadioButton1->OnClick = [&](ui::TObject*) { ++clicks; };
  ASSERT_TRUE(form_->RadioButton1->Checked());
  form_->RadioButton1->SetChecked(false);
  EXPECT_FALSE(form_->RadioButton1->Checked());
  EXPECT_FALSE(form_->RadioButton2->Checked());
  form_->RadioButton2->SetChecked(false);  // one already unchecked stays so
  EXPECT_FALSE(form_->RadioButton2->Checked());
  EXPECT_EQ(clicks, 0);
  form_->RadioButton1->SetChecked(true);
  EXPECT_TRUE(form_->RadioButton1->Checked());
  EXPECT_EQ(clicks, 1);
  // The group is exclusive again afterwards.
  ClickWithMouse(*form_->RadioButton2);
  EXPECT_TRUE(form_->RadioButton2->Checked());
  EXPECT_FALSE(form_->RadioButton1->Checked());
}

// A text without a letter (a zone number, a blank first) is a change of the text all the
// same: typing it chooses "other".
TEST_F(Window, shouldChooseOtherForATypedTextWithoutALetter) {
  ASSERT_TRUE(form_->RadioButton1->Checked());
  TypeKeys(*form_->Edit2, " 14");
  EXPECT_EQ(form_->Edit2->Text(), " 14");
  EXPECT_TRUE(form_->RadioButton2->Checked());
  EXPECT_FALSE(form_->RadioButton1->Checked());
}

TEST_F(Window, shouldHoldLettersTypedInUpperCase) {
  TypeKeys(*form_->Edit2, "sp9 ab");
  EXPECT_EQ(form_->Edit2->Text(), "SP9 AB");
}

TEST_F(Window, shouldSayNoSourceFileBeforeAnyBrowse) {
  ClickWithMouse(*form_->Button3);
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(dialogs_.messages[0].kind, MessageKind::mkError);
  EXPECT_EQ(LastMessage(), "Error: No Source File!");
}

TEST_F(Window, shouldKeepTheSourceAfterCancel) {
  TempFolder folder;
  dialogs_.fileAnswers = {std::nullopt};
  ClickWithMouse(*form_->Button1);
  EXPECT_EQ(form_->Edit1->Text(), "");
  ClickWithMouse(*form_->Button3);
  EXPECT_EQ(LastMessage(), "Error: No Source File!");

  const std::string name = "a folder with a long name for the log of the contest.cbr";
  // As the system's dialog gives it back, with the system's separators.
  const std::string log = folder.Path() + display::HostPathSeparator() + name;
  // The name alone is over 50 letters: only the first part of the path stays before it.
#ifdef _WIN32
  const std::string shown = "C:\\...\\" + name;
#else
  const std::string shown = "/.../" + name;
#endif
  dialogs_.fileAnswers = {log, std::nullopt};
  ClickWithMouse(*form_->Button1);
  EXPECT_EQ(form_->Edit1->Text(), shown);
  ClickWithMouse(*form_->Label2);  // the label opens the same dialog; Cancel keeps the file
  ASSERT_EQ(dialogs_.fileRequests.size(), 3u);
  for (const auto& request : dialogs_.fileRequests) {
    EXPECT_EQ(request.filter, kFilter);
    EXPECT_EQ(request.filterIndex, 1);
  }
  EXPECT_EQ(dialogs_.fileRequests[2].proposed, log);
  EXPECT_EQ(form_->Edit1->Text(), shown);
  EXPECT_EQ(form_->Edit1->Hint(), log);
  EXPECT_EQ(form_->OpenDialog1->FileName, log);
}

TEST_F(Window, shouldShowALongPathShortenedWithTheWholePathAsHintForFourSeconds) {
  const std::string longPath =
      std::string(1, display::HostPathSeparator()) + "home" + display::HostPathSeparator() +
      "operator" + display::HostPathSeparator() + "Contest Logs" + display::HostPathSeparator() +
      "Archive 2003" + display::HostPathSeparator() + "final-log-of-the-weekend-contest.cbr";
  dialogs_.fileAnswers = {longPath};
  ClickWithMouse(*form_->Button1);
  const char s = display::HostPathSeparator();
  EXPECT_EQ(form_->Edit1->Text(),
            s + std::string("home") + s + "..." + s + "final-log-of-the-weekend-contest.cbr");
  EXPECT_EQ(form_->Edit1->Hint(), longPath);
  EXPECT_TRUE(form_->Edit1->ShowHint());

  RestThePointerOn(*form_->Edit1);
  ASSERT_TRUE(WaitUntil(TooltipVisible, 2000));
  EXPECT_EQ(TooltipText(), longPath);
  // Up for four seconds, not the toolkit's default (nor for good), as its own timer says.
  EXPECT_EQ(TooltipDisplayMilliseconds(), 4000);
  HideTooltip();
  ASSERT_TRUE(WaitUntil([] { return !TooltipVisible(); }, 2000));

  // Other controls show no tooltip: the pointer resting there asks for one, and none comes.
  RestThePointerOn(*form_->Button1);
  ProcessEvents();
  EXPECT_FALSE(TooltipVisible());
}

TEST_F(Window, shouldRewriteTheChosenLogBesideItAndSaySo) {
  TempFolder folder;
  WriteBytes("log.cbr", std::string("START-OF-LOG: 3.0\r\n") + kQso + "\r\n");
  TempFolder elsewhere;  // the current directory is now another folder
  dialogs_.fileAnswers = {folder / "log.cbr"};
  ClickWithMouse(*form_->Button1);
  TypeKeys(*form_->Edit2, "kr");
  ClickWithMouse(*form_->Button3);
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(dialogs_.messages[0].kind, MessageKind::mkInformation);
  EXPECT_EQ(LastMessage(), "Komunikat: All sent control groups changed!");
  const std::string rewritten = ReadBytes(folder / "log.cbr");
  EXPECT_NE(rewritten.find("QSO: 14000 CW 2003-01-01 0000 N0CALL 599 KR N1CALL 599 002\r\n"),
            std::string::npos);
  EXPECT_FALSE(Exists(folder / "temp.txt"));
  EXPECT_FALSE(Exists(elsewhere / "temp.txt"));
}

TEST_F(Window, shouldReportAFailedRewriteAndStayUsable) {
  TempFolder folder;
  dialogs_.fileAnswers = {folder / "missing.cbr"};
  ClickWithMouse(*form_->Button1);
  ClickWithMouse(*form_->Button3);
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(dialogs_.messages[0].kind, MessageKind::mkError);
  EXPECT_EQ(LastMessage(), "Quillbeck: I/O error 104.");

  // A log in a folder that is not there (gone since it was chosen, say): the dialog cannot
  // enter it, and Change says what the rewrite met.
  dialogs_.fileAnswers = {folder / "gone/log.cbr"};
  ClickWithMouse(*form_->Button1);
  ClickWithMouse(*form_->Button3);
  ASSERT_EQ(dialogs_.messages.size(), 2u);
  EXPECT_EQ(dialogs_.messages[1].kind, MessageKind::mkError);
  EXPECT_EQ(LastMessage(), "Quillbeck: I/O error 104.");
  dialogs_.messages.pop_back();

  // A work file that holds data stops the rewrite before anything is touched.
  WriteBytes("log.cbr", kQso);
  WriteBytes("temp.txt", "an operator's notes");
  dialogs_.fileAnswers = {folder / "log.cbr"};
  ClickWithMouse(*form_->Button1);
  ClickWithMouse(*form_->Button3);
  ASSERT_EQ(dialogs_.messages.size(), 2u);
  EXPECT_EQ(LastMessage(),
            "Quillbeck: The work file \"temp.txt\" already exists in the log's folder and is not "
            "empty, or is not a plain file, so nothing was changed. It may hold the whole log of "
            "an interrupted run: look at it, move it away, and try again.");
  EXPECT_EQ(ReadBytes("log.cbr"), kQso);
  EXPECT_EQ(ReadBytes("temp.txt"), "an operator's notes");

  // Afterwards the window is as it was and Change works again.
  EXPECT_EQ(form_->Edit1->Hint(), folder / "log.cbr");
  RemoveFile("temp.txt");
  ClickWithMouse(*form_->Button3);
  ASSERT_EQ(dialogs_.messages.size(), 3u);
  EXPECT_EQ(LastMessage(), "Komunikat: All sent control groups changed!");
}

// A Ctrl-Z pasted into the box beside "other" would end the log early; the refusal names that
// box, as the operator knows it.
TEST_F(Window, shouldRefuseAnOtherTextThatWouldBreakTheLinesInItsOwnWords) {
  TempFolder folder;
  WriteBytes("log.cbr", kQso);
  dialogs_.fileAnswers = {folder / "log.cbr"};
  ClickWithMouse(*form_->Button1);
  ClickWithMouse(*form_->RadioButton2);
  form_->Edit2->SetText("K\x1AR");
  ClickWithMouse(*form_->Button3);
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(dialogs_.messages[0].kind, MessageKind::mkError);
  EXPECT_EQ(LastMessage(),
            "Quillbeck: The text for \"other\" must not contain a line end or Ctrl-Z.");
  EXPECT_TRUE(LogAloneHolding("log.cbr", kQso));
}

// A log dropped on the window is chosen as Browse would choose it; several files or a folder
// change nothing.
TEST_F(Window, shouldChooseOneLogDroppedOnTheWindow) {
  TempFolder folder;
  WriteBytes("log.cbr", kQso);
  WriteBytes("other.cbr", kQso);
  MakeFolder("a folder");
  const std::string log = folder / "log.cbr";
  TempFolder elsewhere;
  EXPECT_FALSE(DropOnto(*form_, {folder / "log.cbr", folder / "other.cbr"}) &&
               !form_->Edit1->Text().empty());
  EXPECT_EQ(form_->Edit1->Text(), "");
  DropOnto(*form_, {folder / "a folder"});
  EXPECT_EQ(form_->Edit1->Text(), "");
  EXPECT_EQ(form_->OpenDialog1->FileName, "");
  EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::current_path(), elsewhere.Path()));

  EXPECT_TRUE(DropOnto(*form_, {log}));
  EXPECT_TRUE(std::filesystem::equivalent(form_->Edit1->Hint(), log));
  // Short enough to be shown whole.
  EXPECT_EQ(form_->Edit1->Text(), form_->Edit1->Hint());
  EXPECT_EQ(form_->OpenDialog1->FileName, form_->Edit1->Hint());
  EXPECT_TRUE(form_->Edit1->ShowHint());
  // The rewrite finds the log's folder from its full name; nothing else needs to be current.
  EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::current_path(), elsewhere.Path()));
  ClickWithMouse(*form_->Button3);
  EXPECT_EQ(LastMessage(), "Komunikat: All sent control groups changed!");
  EXPECT_NE(ReadBytes(log), kQso);
  EXPECT_FALSE(Exists(folder / "temp.txt"));
  EXPECT_FALSE(Exists("temp.txt"));
}

// Only a form that handles drops takes them: without a handler, a dropped log chooses
// nothing and nothing fails.
TEST_F(Window, shouldTakeNoDropWithoutAHandler) {
  TempFolder folder;
  WriteBytes("log.cbr", kQso);
  form_->OnDropFile = nullptr;
  DropOnto(*form_, {folder / "log.cbr"});
  EXPECT_EQ(form_->Edit1->Text(), "");
  EXPECT_EQ(form_->OpenDialog1->FileName, "");
  EXPECT_TRUE(dialogs_.messages.empty()) << LastMessage();
}

// A hint is shown only where ShowHint is on: the box's whole path is there to be read only
// once a log is chosen.
TEST_F(Window, shouldShowAHintOnlyWhereShowHintIsOn) {
  form_->Edit1->SetHint("/logs/contest.cbr");
  form_->Edit1->SetShowHint(false);
  RestThePointerOn(*form_->Edit1);
  EXPECT_FALSE(WaitUntil(TooltipVisible, 1500));
  form_->Edit1->SetShowHint(true);
  HideTooltip();
  RestThePointerOn(*form_->Button1);
  RestThePointerOn(*form_->Edit1);
  ASSERT_TRUE(WaitUntil(TooltipVisible, 3000));
  EXPECT_EQ(TooltipText(), "/logs/contest.cbr");
}

TEST_F(Window, shouldEndTheEventLoopOnExitAndOnTheCloseBox) {
  RunSoon([this] { ClickWithMouse(*form_->Button2); });
  ui::Application().Run();
  EXPECT_TRUE(ui::Application().Terminated());
  form_->Show();
  RunSoon([this] { CloseWithTheCloseBox(*form_); });
  ui::Application().Run();
  EXPECT_TRUE(ui::Application().Terminated());
  EXPECT_FALSE(form_->Visible());
}

TEST(FailureGuard, shouldReportAFailureOfAHandlerAndGoOn) {
  FakeDialogs dialogs;
  ui::ScopedDialogProvider scoped(dialogs);
  ui::Application().SetTitle("Quillbeck");
  int ranAfterTheThrow = 0;
  const auto openMissingFile = [] { throw logconv::EInOutError(2); };
  EXPECT_NO_THROW(ui::Dispatch(
      [&](ui::TObject*) {
        openMissingFile();
        ++ranAfterTheThrow;  // the failure ends the handler here
      },
      nullptr));
  EXPECT_EQ(ranAfterTheThrow, 0);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].kind, MessageKind::mkError);
  EXPECT_EQ(dialogs.messages[0].caption, "Quillbeck");
  EXPECT_EQ(dialogs.messages[0].text, "File not found.");
  // Anything else thrown is reported too, and goes no further.
  EXPECT_NO_THROW(ui::Dispatch([](ui::TObject*) { throw 42; }, nullptr));
  EXPECT_EQ(dialogs.messages.size(), 2u);
}

TEST(Shell, shouldRunTheProgramAndEndWithZero) {
  TempFolder start;
  FakeDialogs dialogs;
  ui::ScopedDialogProvider scoped(dialogs);
  int argc = 1;
  char name[] = "Quillbeck";
  char* argv[] = {name, nullptr};
  ui::TForm1* shown = nullptr;
  RunSoon([&] {
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->Visible());
    EXPECT_EQ(shown->Caption(), "Quillbeck");
    ClickWithMouse(*shown->Button2);
  });
  const int code = ui::RunApplication(argc, argv, [&] {
    auto form = std::make_unique<ui::TForm1>(Disk());
    shown = form.get();
    return form;
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(ui::Application().Title(), "Quillbeck");
  EXPECT_TRUE(dialogs.messages.empty());
}

// `Quillbeck LOG`: the window opens with LOG chosen as a Browse that accepted it would leave
// things. Without an argument nothing changes; an option or a second argument is ignored.
TEST(Shell, shouldStartWithTheLogNamedOnTheCommandLine) {
  TempFolder folder;
  WriteBytes("log.cbr", kQso);
  TempFolder elsewhere;
  const std::string log = folder / "log.cbr";
  auto form = ui::CreateQuillbeckForm(Disk(), {log, "second.cbr"});
  auto* form1 = dynamic_cast<ui::TForm1*>(form.get());
  ASSERT_NE(form1, nullptr);
  EXPECT_TRUE(std::filesystem::equivalent(form1->Edit1->Hint(), log));
  EXPECT_EQ(form1->Edit1->Text(), form1->Edit1->Hint());  // short enough to be shown whole
  EXPECT_EQ(form1->OpenDialog1->FileName, form1->Edit1->Hint());
  EXPECT_TRUE(form1->Edit1->ShowHint());
  EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::current_path(), elsewhere.Path()));

  // A name given relative to the folder current at start-up is held in full, so that it
  // names the same log whatever becomes current later.
  std::filesystem::current_path(folder.Path());
  auto relative = ui::CreateQuillbeckForm(Disk(), {"log.cbr"});
  auto* relative1 = dynamic_cast<ui::TForm1*>(relative.get());
  ASSERT_NE(relative1, nullptr);
  const std::string full = folder.Path() + display::HostPathSeparator() + "log.cbr";
  EXPECT_EQ(relative1->OpenDialog1->FileName, full);
  EXPECT_EQ(relative1->Edit1->Hint(), full);
  std::filesystem::current_path(elsewhere.Path());
  FakeDialogs dialogs;
  ui::ScopedDialogProvider scoped(dialogs);
  relative1->Show();
  ASSERT_TRUE(WaitUntilShown(*relative1));
  ClickWithMouse(*relative1->Button3);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, "All sent control groups changed!");
  EXPECT_NE(ReadBytes(log), kQso);
  EXPECT_FALSE(Exists("log.cbr"));

  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{}, std::vector<std::string>{"--serial"}}) {
    auto plain = ui::CreateQuillbeckForm(Disk(), arguments);
    auto* plain1 = dynamic_cast<ui::TForm1*>(plain.get());
    EXPECT_EQ(plain1->Edit1->Text(), "");
    EXPECT_EQ(plain1->Edit1->Hint(), "");
    EXPECT_EQ(plain1->OpenDialog1->FileName, "");
  }
  EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::current_path(), elsewhere.Path()));
}

TEST(Shell, shouldReportAWindowThatCannotBeCreatedAndEndWithOne) {
  FakeDialogs dialogs;
  ui::ScopedDialogProvider scoped(dialogs);
  int argc = 1;
  char name[] = "Quillbeck";
  char* argv[] = {name, nullptr};
  const int code = ui::RunApplication(argc, argv, []() -> std::unique_ptr<ui::TForm> {
    throw logconv::Exception("Out of resources");
  });
  EXPECT_EQ(code, 1);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].caption, "Application Error");
  EXPECT_EQ(dialogs.messages[0].text, "Exception Exception in Quillbeck.\nOut of resources");
}

}  // namespace
