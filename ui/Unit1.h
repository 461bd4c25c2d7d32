// The main window: pick a log, choose what replaces the sent control groups, and change them.
#pragma once

#include <memory>

#include "ui/toolkit/Controls.h"

namespace ui {

class TForm1 : public TForm {
 public:
  // files: what the window rewrites logs on, which outlives it.
  explicit TForm1(logconv::FileSystem& files);

  // Components, in the order of their declaration; the window holds each, and each holds its
  // control of the system.
  std::unique_ptr<TEdit> Edit1;
  std::unique_ptr<TButton> Button1;
  std::unique_ptr<TButton> Button2;
  std::unique_ptr<TButton> Button3;
  std::unique_ptr<TOpenDialog> OpenDialog1;
  std::unique_ptr<TGroupBox> GroupBox1;
  std::unique_ptr<TRadioButton> RadioButton1;
  std::unique_ptr<TRadioButton> RadioButton2;
  std::unique_ptr<TEdit> Edit2;
  std::unique_ptr<TLabel> Label1;
  std::unique_ptr<TLabel> Label2;

  // Handlers; each is given the control that raised the event and ignores it.
  void Button1Click(TObject* Sender);
  void FormCreate(TObject* Sender);
  void Button2Click(TObject* Sender);
  void Button3Click(TObject* Sender);
  void RadioButton2Click(TObject* Sender);
  void RadioButton1Click(TObject* Sender);
  void Edit2Change(TObject* Sender);

  // Chooses the log as a Browse that accepted it would: the dialog's file name, the box, the
  // hint, and its folder as the current directory. For a log named on the command line or
  // dropped on the window.
  void ChooseSource(const logconv::Text& path);

 private:
  void CreateComponents();
  // Shows the dialog's file name in the box, shortened, and whole in the hint.
  void ShowSource();
  // Ends the program with the exit code of one ended on the system's request.
  void EndOnRequest();
};

}  // namespace ui
