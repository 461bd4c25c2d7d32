// The main window: pick a log, choose what replaces the sent control groups, and change them.
#pragma once

#include "ui/Controls.h"

namespace ui {

class TForm1 : public TForm {
 public:
  TForm1();

  // Components, in the order of their declaration.
  TEdit* Edit1;
  TButton* Button1;
  TButton* Button2;
  TButton* Button3;
  TOpenDialog* OpenDialog1;
  TGroupBox* GroupBox1;
  TRadioButton* RadioButton1;
  TRadioButton* RadioButton2;
  TEdit* Edit2;
  TLabel* Label1;
  TLabel* Label2;

  // Handlers; each is given the control that raised the event and ignores it.
  void Button1Click(TObject* Sender);
  void FormCreate(TObject* Sender);
  void Button2Click(TObject* Sender);
  void Button3Click(TObject* Sender);
  void RadioButton2Click(TObject* Sender);
  void RadioButton1Click(TObject* Sender);
  void Edit2Change(TObject* Sender);

 private:
  void CreateComponents();
  // The components themselves, destroyed with the window.
  std::unique_ptr<TLabel> label1_, label2_;
  std::unique_ptr<TEdit> edit1_, edit2_;
  std::unique_ptr<TButton> button1_, button2_, button3_;
  std::unique_ptr<TGroupBox> groupBox1_;
  std::unique_ptr<TRadioButton> radioButton1_, radioButton2_;
  std::unique_ptr<TOpenDialog> openDialog1_;
};

}  // namespace ui
