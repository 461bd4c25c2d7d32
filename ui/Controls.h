// The form and standard controls the main window is built of, on Qt Widgets. Each control
// runs its handlers under the failure guard and keeps the behaviours the window relies on.
#pragma once

#include <QFont>
#include <QString>
#include <memory>

#include "ui/Application.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace ui {

class TControl {
 public:
  virtual ~TControl() = default;
  QWidget* Widget() const { return widget_; }
  // Position and size in pixels, relative to the parent's client area.
  void SetBounds(int left, int top, int width, int height);
  bool Enabled() const;
  void SetEnabled(bool enabled);
  void SetFont(const QFont& font);
  const QString& Hint() const { return hint_; }
  void SetHint(const QString& hint) { hint_ = hint; }
  bool ShowHint() const { return showHint_; }
  // While on, resting the pointer on the control shows its hint for HintDisplayTime.
  void SetShowHint(bool show) { showHint_ = show; }

 protected:
  explicit TControl(QWidget* widget);

 private:
  QWidget* widget_;  // owned by its Qt parent
  QString hint_;
  bool showHint_ = false;
};

enum class TEditCharCase { ecNormal, ecUpperCase };

class TEdit : public TControl {
 public:
  explicit TEdit(QWidget* parent);
  QLineEdit* LineEdit() const;
  QString Text() const;
  void SetText(const QString& text);
  void SetReadOnly(bool readOnly);
  // Upper case holds every letter the user enters in upper case.
  void SetCharCase(TEditCharCase charCase) { charCase_ = charCase; }
  // Runs on every change of the text by the user: typing, deleting, pasting.
  TNotifyEvent OnChange;

 private:
  TEditCharCase charCase_ = TEditCharCase::ecNormal;
};

class TButton : public TControl {
 public:
  TButton(QWidget* parent, const QString& caption);
  TNotifyEvent OnClick;
};

class TLabel : public TControl {
 public:
  TLabel(QWidget* parent, const QString& caption);
  // Sizes the label to its text in its font.
  void AutoSize();
  TNotifyEvent OnClick;
};

class TGroupBox : public TControl {
 public:
  TGroupBox(QWidget* parent, const QString& caption);
  QGroupBox* GroupBox() const;
};

class TRadioButton : public TControl {
 public:
  TRadioButton(QWidget* parent, const QString& caption);
  bool Checked() const;
  // Checking unchecks the other radio buttons of the same parent, then runs OnClick; checking
  // one that is already checked, or unchecking, runs nothing. A click or key of the user that
  // checks it takes the same path.
  void SetChecked(bool checked);
  TNotifyEvent OnClick;
};

// The window itself: a top-level widget whose close box asks the application to end.
class TForm {
 public:
  TForm();
  virtual ~TForm();
  TForm(const TForm&) = delete;
  TForm& operator=(const TForm&) = delete;
  QWidget* Widget() const { return window_.get(); }
  void SetCaption(const QString& caption);
  // The place of the outer frame on the screen and the size of the client area.
  void SetPlacement(int left, int top, int clientWidth, int clientHeight);
  void Show();

 private:
  std::unique_ptr<QWidget> window_;
};

// The file-open dialog's settings and its last accepted name.
class TOpenDialog {
 public:
  QString Filter;
  int FilterIndex = 1;
  QString FileName;
  // Runs the dialog modally. After OK FileName is the accepted path and its folder becomes
  // the current directory, as the Windows dialog leaves it; after Cancel nothing changes.
  bool Execute();
};

}  // namespace ui
