// The form and standard controls the main window is built of, on Qt Widgets.
#include "ui/Controls.h"

#include <QCloseEvent>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolTip>
#include <QWidget>

#include "ui/Dialogs.h"

namespace ui {

namespace {

// Shows a control's own hint for the application's HintDisplayTime, or nothing.
class HintFilter final : public QObject {
 public:
  HintFilter(QWidget* widget, const TControl& control) : QObject(widget), control_(control) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::ToolTip) return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (control_.ShowHint() && !control_.Hint().isEmpty()) {
      QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), control_.Hint(), widget,
                         widget->rect(), Application().HintDisplayTime());
    } else {
      QToolTip::hideText();
    }
    return true;
  }

 private:
  const TControl& control_;
};

// Runs a handler on a mouse click, for controls that Qt gives no click of their own.
class ClickFilter final : public QObject {
 public:
  ClickFilter(QWidget* widget, const TNotifyEvent& handler) : QObject(widget), handler_(handler) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QWidget*>(watched)->rect().contains(
            static_cast<QMouseEvent*>(event)->position().toPoint())) {
      Dispatch(handler_, watched);
    }
    return false;
  }

 private:
  const TNotifyEvent& handler_;
};

class FormWindow final : public QWidget {
 protected:
  void closeEvent(QCloseEvent* event) override {
    // Closing the main window in any way ends the program, with no question.
    TerminateApplication();
    event->accept();
  }
};

}  // namespace

TControl::TControl(QWidget* widget) : widget_(widget) {
  widget_->installEventFilter(new HintFilter(widget_, *this));
}

void TControl::SetBounds(int left, int top, int width, int height) {
  widget_->setGeometry(left, top, width, height);
}

bool TControl::Enabled() const {
  return widget_->isEnabled();
}
void TControl::SetEnabled(bool enabled) {
  widget_->setEnabled(enabled);
}
void TControl::SetFont(const QFont& font) {
  widget_->setFont(font);
}

TEdit::TEdit(QWidget* parent) : TControl(new QLineEdit(parent)) {
  QObject::connect(LineEdit(), &QLineEdit::textEdited, LineEdit(), [this](const QString& text) {
    if (charCase_ == TEditCharCase::ecUpperCase && text != text.toUpper()) {
      // Every letter, not only a to z; the cursor keeps its place counted from the end.
      const int fromEnd = static_cast<int>(text.size()) - LineEdit()->cursorPosition();
      const QString upper = text.toUpper();
      LineEdit()->setText(upper);
      LineEdit()->setCursorPosition(static_cast<int>(upper.size()) - fromEnd);
    }
    Dispatch(OnChange, LineEdit());
  });
}

QLineEdit* TEdit::LineEdit() const {
  return static_cast<QLineEdit*>(Widget());
}
QString TEdit::Text() const {
  return LineEdit()->text();
}
void TEdit::SetText(const QString& text) {
  LineEdit()->setText(text);
}
void TEdit::SetReadOnly(bool readOnly) {
  LineEdit()->setReadOnly(readOnly);
}

TButton::TButton(QWidget* parent, const QString& caption)
    : TControl(new QPushButton(caption, parent)) {
  auto* button = static_cast<QPushButton*>(Widget());
  // Enter and Escape trigger no button of the window.
  button->setAutoDefault(false);
  QObject::connect(button, &QPushButton::clicked, button,
                   [this, button] { Dispatch(OnClick, button); });
}

TLabel::TLabel(QWidget* parent, const QString& caption) : TControl(new QLabel(caption, parent)) {
  Widget()->installEventFilter(new ClickFilter(Widget(), OnClick));
}

void TLabel::AutoSize() {
  Widget()->adjustSize();
}

TGroupBox::TGroupBox(QWidget* parent, const QString& caption)
    : TControl(new QGroupBox(caption, parent)) {}

QGroupBox* TGroupBox::GroupBox() const {
  return static_cast<QGroupBox*>(Widget());
}

TRadioButton::TRadioButton(QWidget* parent, const QString& caption)
    : TControl(new QRadioButton(caption, parent)) {
  auto* radio = static_cast<QRadioButton*>(Widget());
  // toggled(true) comes exactly when the button becomes checked, by a program or by the user.
  QObject::connect(radio, &QRadioButton::toggled, radio, [this, radio](bool checked) {
    if (checked) Dispatch(OnClick, radio);
  });
}

bool TRadioButton::Checked() const {
  return static_cast<QRadioButton*>(Widget())->isChecked();
}

void TRadioButton::SetChecked(bool checked) {
  static_cast<QRadioButton*>(Widget())->setChecked(checked);
}

TForm::TForm() : window_(std::make_unique<FormWindow>()) {}

TForm::~TForm() = default;

void TForm::SetCaption(const QString& caption) {
  window_->setWindowTitle(caption);
}

void TForm::SetPlacement(int left, int top, int clientWidth, int clientHeight) {
  window_->resize(clientWidth, clientHeight);
  window_->move(left, top);
}

void TForm::Show() {
  window_->show();
}

bool TOpenDialog::Execute() {
  const auto chosen = Dialogs().ChooseFile(Filter, FilterIndex, FileName);
  if (!chosen) return false;
  FileName = QDir::toNativeSeparators(QFileInfo(*chosen).absoluteFilePath());
  // The work file of a rewrite is written to the current directory: beside the log.
  QDir::setCurrent(QFileInfo(*chosen).absolutePath());
  return true;
}

}  // namespace ui
