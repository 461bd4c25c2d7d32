// The main window: pick a log, choose what replaces the sent control groups, and change them.
// Written on the toolkit interface only, so that it is the same on every backend.
#include "ui/Unit1.h"

#include "display/PathDisplay.h"
#include "logconv/base/InOutError.h"
#include "logconv/files/FileSystem.h"
#include "logconv/rewrite/LogRewrite.h"
#include "logconv/system/HostText.h"
#include "logconv/system/StopSignals.h"
#include "ui/toolkit/Messages.h"

namespace ui {

namespace {
constexpr int kShownPathLimit = 50;
// The designed outer size is 422 x 151; a Windows frame takes 8 x 27 of it.
constexpr int kClientWidth = 414;
constexpr int kClientHeight = 124;
constexpr char kOtherTextBreaksLinesMessage[] =
    "The text for \"other\" must not contain a line end or Ctrl-Z";

template <typename Control, typename... Arguments>
std::unique_ptr<Control> Make(const char* name, Arguments&&... arguments) {
  auto control = std::make_unique<Control>(std::forward<Arguments>(arguments)...);
  control->SetName(name);
  return control;
}
}  // namespace

TForm1::TForm1(logconv::FileSystem& files) : TForm(files) {
  CreateComponents();
  // The creation handler runs before the window is first shown, under the failure guard.
  Dispatch([this](TObject* sender) { FormCreate(sender); }, this);
}

void TForm1::CreateComponents() {
  SetName("Form1");
  SetCaption("Quillbeck");
  SetPlacement(290, 160, kClientWidth, kClientHeight);
  SetColor(TColor::clBtnFace);
  SetFont({"MS Sans Serif", -11, false, TColor::clWindowText});

  // In the order of creation: later ones lie on top, and the tab order follows it.
  Label1 = Make<TLabel>("Label1", *this, "v.1.00");
  Label1->SetBounds(16, 112, 0, 0);
  Label1->SetAutoSize(true);
  Label1->SetFont({"Arial", -8, true, TColor::clBlue});

  Label2 = Make<TLabel>("Label2", *this, "Source file");
  Label2->SetBounds(16, 4, 50, 13);
  // Labels size themselves to their text, so the caption stays whole in any font.
  Label2->SetAutoSize(true);
  Label2->OnClick = [this](TObject* sender) { Button1Click(sender); };

  Edit1 = Make<TEdit>("Edit1", *this);
  Edit1->SetBounds(16, 16, 289, 21);
  Edit1->SetReadOnly(true);
  // A screen reader calls the box "Source file" and reads the whole path as its description.
  Label2->SetFocusControl(*Edit1);

  Button1 = Make<TButton>("Button1", *this, "Browse");
  Button1->SetBounds(320, 16, 75, 25);
  Button1->OnClick = [this](TObject* sender) { Button1Click(sender); };

  Button2 = Make<TButton>("Button2", *this, "Exit");
  Button2->SetBounds(320, 80, 75, 25);
  Button2->OnClick = [this](TObject* sender) { Button2Click(sender); };

  Button3 = Make<TButton>("Button3", *this, "Change");
  Button3->SetBounds(320, 48, 73, 25);
  Button3->OnClick = [this](TObject* sender) { Button3Click(sender); };

  OpenDialog1 = std::make_unique<TOpenDialog>();

  GroupBox1 = Make<TGroupBox>("GroupBox1", *this, "Control group sent ");
  GroupBox1->SetBounds(16, 48, 289, 57);

  RadioButton1 = Make<TRadioButton>("RadioButton1", *GroupBox1, "serial number");
  RadioButton1->SetBounds(8, 16, 89, 17);
  RadioButton1->OnClick = [this](TObject* sender) { RadioButton1Click(sender); };

  RadioButton2 = Make<TRadioButton>("RadioButton2", *GroupBox1, "other");
  RadioButton2->SetBounds(8, 32, 89, 17);
  RadioButton2->OnClick = [this](TObject* sender) { RadioButton2Click(sender); };

  Edit2 = Make<TEdit>("Edit2", *this);
  Edit2->SetBounds(112, 80, 185, 21);
  Edit2->SetCharCase(TEditCharCase::ecUpperCase);
  // No label stands before this box; without a name a screen reader could not tell it from
  // the source box.
  Edit2->SetAccessibleName("Control group sent: other");
  Edit2->OnChange = [this](TObject* sender) { Edit2Change(sender); };

  OnDropFile = [this](const logconv::Text& path) { ChooseSource(path); };
}

void TForm1::FormCreate(TObject*) {
  Application().SetHintDisplayTime(4000);
  RadioButton1->SetChecked(true);
  Edit1->SetText("");
}

void TForm1::Button1Click(TObject*) {
  OpenDialog1->Filter = "CBR Files (*.CBR)|*.CBR|All Files|*.*";
  OpenDialog1->FilterIndex = 1;
  OpenDialog1->Execute();
  ShowSource();
}

void TForm1::ShowSource() {
  const logconv::Text& path = OpenDialog1->FileName;
  Edit1->SetText(display::ShortenPathForDisplay(path, kShownPathLimit));
  Edit1->SetHint(path);
  Edit1->SetShowHint(true);
}

void TForm1::ChooseSource(const logconv::Text& path) {
  if (path.empty()) return;
  // Held by its full name, so that it means the same file whatever becomes current later.
  OpenDialog1->FileName = logconv::FullNameOr(Files(), path);
  ShowSource();
}

void TForm1::Button2Click(TObject*) {
  TerminateApplication();
}

void TForm1::Button3Click(TObject*) {
  if (Edit1->Text().empty()) {
    ShowErrorDialog("No Source File!");
    return;
  }
  const auto mode = RadioButton1->Checked() ? logconv::ControlGroupMode::cgSerialNumber
                                            : logconv::ControlGroupMode::cgOther;
  logconv::RewriteOptions options;
  options.mode = mode;
  // The box shows what was typed; the log holds it in its own 8-bit encoding.
  options.fixedText = logconv::InLogEncoding(Edit2->Text());
  // The system may end the program (the end of a session) while it rewrites: the rewrite
  // stops while the log is whole, or finishes first, and then the program ends.
  logconv::StopRequest stop;
  options.stop = &stop;
  try {
    const logconv::StopOnSignals signals(stop);
    (void)logconv::RewriteLog(Files(), OpenDialog1->FileName, options);
  } catch (const logconv::FixedTextRefused& failure) {
    // The operator typed the text into the box beside "other": the refusal names that box.
    throw logconv::EInOutError(failure.ErrorCode(), kOtherTextBreaksLinesMessage);
  } catch (const logconv::EInOutError&) {
    if (stop.Requested()) return EndOnRequest();
    throw;
  }
  if (stop.Requested()) return EndOnRequest();
  ShowInformationBox("All sent control groups changed!", "Komunikat");
}

// Nobody is left to read a box: the program ends as the system asked, once the log is safe.
void TForm1::EndOnRequest() {
  Application().SetExitCode(logconv::kExitStopped);
  TerminateApplication();
}

void TForm1::RadioButton1Click(TObject*) {
  if (!Edit2->Text().empty()) Edit2->SetEnabled(false);
}

void TForm1::RadioButton2Click(TObject*) {
  Edit2->SetEnabled(true);
}

void TForm1::Edit2Change(TObject*) {
  RadioButton2->SetChecked(true);
  Edit2->SetEnabled(true);
}

}  // namespace ui
