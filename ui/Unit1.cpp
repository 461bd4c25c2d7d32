// The main window: pick a log, choose what replaces the sent control groups, and change them.
#include "ui/Unit1.h"

#include <QFile>
#include <QLineEdit>
#include <QPalette>
#include <QWidget>

#include "logconv/LogRewrite.h"
#include "ui/FormFont.h"
#include "ui/Messages.h"
#include "ui/PathDisplay.h"

namespace ui {

namespace {
constexpr int kShownPathLimit = 50;
// The designed outer size is 422 x 151; a Windows frame takes 8 x 27 of it.
constexpr int kClientWidth = 414;
constexpr int kClientHeight = 124;

template <typename Control>
void Name(Control& control, const char* name) {
  control.Widget()->setObjectName(name);
}
}  // namespace

TForm1::TForm1() {
  CreateComponents();
  // The creation handler runs before the window is first shown, under the failure guard.
  Dispatch([this](TObject* sender) { FormCreate(sender); }, Widget());
}

void TForm1::CreateComponents() {
  QWidget* form = Widget();
  form->setObjectName("Form1");
  SetCaption("Quillbeck");
  SetPlacement(290, 160, kClientWidth, kClientHeight);
  form->setFont(FormFont());
  form->setBackgroundRole(QPalette::Button);
  form->setAutoFillBackground(true);

  // In the order of creation: later ones lie on top, and the tab order follows it.
  label1_ = std::make_unique<TLabel>(form, "v.1.00");
  Label1 = label1_.get();
  Name(*Label1, "Label1");
  Label1->SetFont(VersionLabelFont());
  QPalette blue = Label1->Widget()->palette();
  blue.setColor(QPalette::WindowText, Qt::blue);
  Label1->Widget()->setPalette(blue);
  Label1->AutoSize();
  Label1->Widget()->move(16, 112);

  label2_ = std::make_unique<TLabel>(form, "Source file");
  Label2 = label2_.get();
  Name(*Label2, "Label2");
  Label2->SetBounds(16, 4, 50, 13);
  // Labels size themselves to their text, so the caption stays whole in any font.
  Label2->AutoSize();
  Label2->OnClick = [this](TObject* sender) { Button1Click(sender); };

  edit1_ = std::make_unique<TEdit>(form);
  Edit1 = edit1_.get();
  Name(*Edit1, "Edit1");
  Edit1->SetBounds(16, 16, 289, 21);
  Edit1->SetReadOnly(true);

  button1_ = std::make_unique<TButton>(form, "Browse");
  Button1 = button1_.get();
  Name(*Button1, "Button1");
  Button1->SetBounds(320, 16, 75, 25);
  Button1->OnClick = [this](TObject* sender) { Button1Click(sender); };

  button2_ = std::make_unique<TButton>(form, "Exit");
  Button2 = button2_.get();
  Name(*Button2, "Button2");
  Button2->SetBounds(320, 80, 75, 25);
  Button2->OnClick = [this](TObject* sender) { Button2Click(sender); };

  button3_ = std::make_unique<TButton>(form, "Change");
  Button3 = button3_.get();
  Name(*Button3, "Button3");
  Button3->SetBounds(320, 48, 73, 25);
  Button3->OnClick = [this](TObject* sender) { Button3Click(sender); };

  openDialog1_ = std::make_unique<TOpenDialog>();
  OpenDialog1 = openDialog1_.get();

  groupBox1_ = std::make_unique<TGroupBox>(form, "Control group sent ");
  GroupBox1 = groupBox1_.get();
  Name(*GroupBox1, "GroupBox1");
  GroupBox1->SetBounds(16, 48, 289, 57);

  radioButton1_ = std::make_unique<TRadioButton>(GroupBox1->Widget(), "serial number");
  RadioButton1 = radioButton1_.get();
  Name(*RadioButton1, "RadioButton1");
  RadioButton1->SetBounds(8, 16, 89, 17);
  RadioButton1->OnClick = [this](TObject* sender) { RadioButton1Click(sender); };

  radioButton2_ = std::make_unique<TRadioButton>(GroupBox1->Widget(), "other");
  RadioButton2 = radioButton2_.get();
  Name(*RadioButton2, "RadioButton2");
  RadioButton2->SetBounds(8, 32, 89, 17);
  RadioButton2->OnClick = [this](TObject* sender) { RadioButton2Click(sender); };

  edit2_ = std::make_unique<TEdit>(form);
  Edit2 = edit2_.get();
  Name(*Edit2, "Edit2");
  Edit2->SetBounds(112, 80, 185, 21);
  Edit2->SetCharCase(TEditCharCase::ecUpperCase);
  Edit2->OnChange = [this](TObject* sender) { Edit2Change(sender); };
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
  const QString path = OpenDialog1->FileName;
  const logconv::Text bytes = QFile::encodeName(path).toStdString();
  Edit1->SetText(QFile::decodeName(ShortenPathForDisplay(bytes, kShownPathLimit).c_str()));
  Edit1->SetHint(path);
  Edit1->SetShowHint(true);
}

void TForm1::Button2Click(TObject*) {
  TerminateApplication();
}

void TForm1::Button3Click(TObject*) {
  if (Edit1->Text().isEmpty()) {
    ShowErrorDialog("No Source File!");
    return;
  }
  const auto mode = RadioButton1->Checked() ? logconv::ControlGroupMode::cgSerialNumber
                                            : logconv::ControlGroupMode::cgOther;
  // The core works on bytes: the path as the file system names it, the text as the system's
  // 8-bit encoding writes it.
  const QByteArray path = QFile::encodeName(Edit1->Hint());
  const QByteArray fixedText = Edit2->Text().toLocal8Bit();
  logconv::ChangeControlGroups(path.toStdString(), mode, fixedText.toStdString());
  ShowInformationBox("All sent control groups changed!", "Komunikat");
}

void TForm1::RadioButton1Click(TObject*) {
  if (!Edit2->Text().isEmpty()) Edit2->SetEnabled(false);
}

void TForm1::RadioButton2Click(TObject*) {
  Edit2->SetEnabled(true);
}

void TForm1::Edit2Change(TObject*) {
  RadioButton2->SetChecked(true);
  Edit2->SetEnabled(true);
}

}  // namespace ui
