// Qt backend: the form and the standard controls on Qt Widgets. Only Qt code and the toolkit
// interface live in ui/qt/; the window's own code is in ui/Unit1.cpp and is the same for every
// backend.
#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QFile>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QToolTip>
#include <QUrl>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <optional>

#include "ui/qt/QtFonts.h"
#include "ui/qt/QtNative.h"
#include "ui/qt/QtReadableColour.h"
#include "ui/toolkit/Controls.h"
#include "ui/toolkit/Placement.h"

namespace ui {

namespace {

// Shows its control's hint for the application's HintDisplayTime, or nothing. It is a child of
// the control's widget, which the control deletes when it goes: it never outlives the control.
class HintFilter final : public QObject {
 public:
  HintFilter(QWidget* widget, const TControl* control) : QObject(widget), control_(control) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::ToolTip) return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (control_->ShowHint() && !control_->Hint().empty()) {
      QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), ToQt(control_->Hint()),
                         widget, widget->rect(), Application().HintDisplayTime());
    } else {
      QToolTip::hideText();
    }
    return true;
  }

 private:
  const TControl* control_;
};

// Runs a label's OnClick on a mouse click, which Qt gives labels no signal for.
class ClickFilter final : public QObject {
 public:
  ClickFilter(QWidget* widget, TLabel* label) : QObject(widget), label_(label) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QWidget*>(watched)->rect().contains(
            static_cast<QMouseEvent*>(event)->position().toPoint())) {
      Dispatch(label_->OnClick, label_);
    }
    return false;
  }

 private:
  TLabel* label_;
};

// A screen reader names a text box when the box's focus event reaches it. Qt tells of the
// focus only once the box has handled it, and QLineEdit tells of its cursor and selection while
// it handles it; a reader that follows the cursor (Orca does) then takes the box as reached
// already and never names it: Tab to an empty box said only "tab". So while assistive
// technology listens, the box handles its focus one turn of the event loop later, after Qt has
// told of it. Without it nothing waits.
class FocusToldFirst final : public QObject {
 public:
  explicit FocusToldFirst(QWidget* widget) : QObject(widget) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::FocusIn || handing_ || !QAccessible::isActive()) return false;
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    QPointer<QWidget> widget(static_cast<QWidget*>(watched));
    QMetaObject::invokeMethod(
        this,
        [this, widget, reason] {
          if (!widget || !widget->hasFocus()) return;  // the focus has moved on meanwhile
          handing_ = true;
          QFocusEvent again(QEvent::FocusIn, reason);
          QCoreApplication::sendEvent(widget, &again);
          handing_ = false;
        },
        Qt::QueuedConnection);
    return true;
  }

 private:
  bool handing_ = false;
};

// The file that a drag chooses, by the toolkit's rule; anything not on this machine (a web
// address, say) is no file to choose.
std::optional<logconv::Text> OneFileIn(logconv::FileSystem& files, const QMimeData* data) {
  if (!data || !data->hasUrls()) return std::nullopt;
  std::vector<logconv::Text> paths;
  for (const QUrl& url : data->urls()) {
    if (!url.isLocalFile()) return std::nullopt;
    paths.push_back(PathFromQt(QDir::toNativeSeparators(url.toLocalFile())));
  }
  return DroppedFile(files, paths);
}

class FormWindow final : public QWidget {
 public:
  TForm* form = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override {
    // Closing the main window in any way ends the program, with no question.
    TerminateApplication();
    event->accept();
  }
  // Several files or a folder are refused while they are dragged, so the cursor says so.
  void dragEnterEvent(QDragEnterEvent* event) override { TakeOnlyAFile(event); }
  void dragMoveEvent(QDragMoveEvent* event) override { TakeOnlyAFile(event); }
  void dropEvent(QDropEvent* event) override {
    const auto file = FileTaken(event->mimeData());
    if (!file) {
      event->ignore();
      return;
    }
    event->acceptProposedAction();
    const logconv::Text path = *file;
    Dispatch([this, path](TObject*) { form->OnDropFile(path); }, form);
  }

 private:
  // The file a drop of this would choose, while the form takes drops at all.
  std::optional<logconv::Text> FileTaken(const QMimeData* data) const {
    if (!form || !form->OnDropFile) return std::nullopt;
    return OneFileIn(form->Files(), data);
  }
  void TakeOnlyAFile(QDragMoveEvent* event) const {
    if (FileTaken(event->mimeData())) {
      event->acceptProposedAction();
    } else {
      event->ignore();
    }
  }
};

std::unique_ptr<NativeControl> Wrap(QWidget* widget) {
  auto native = std::make_unique<NativeControl>();
  native->widget = widget;
  return native;
}

template <typename Widget>
Widget* As(const TControl& control) {
  return static_cast<Widget*>(WidgetOf(control));
}

QColor QtColor(TColor color, const QPalette& palette) {
  switch (color) {
    case TColor::clBlue:
      return Readable(Qt::blue, palette.color(QPalette::Window));
    case TColor::clBtnFace:
      return palette.color(QPalette::Button);
    case TColor::clDefault:
    case TColor::clWindowText:
      break;
  }
  return palette.color(QPalette::WindowText);
}

}  // namespace

TControl::TControl(std::unique_ptr<NativeControl> native) : native_(std::move(native)) {
  native_->widget->installEventFilter(new HintFilter(native_->widget, this));
}

TControl::~TControl() {
  delete native_->widget.data();
}

void TControl::SetName(const logconv::Text& name) {
  name_ = name;
  WidgetOf(*this)->setObjectName(ToQt(name));
}

void TControl::SetHint(const logconv::Text& hint) {
  hint_ = hint;
  WidgetOf(*this)->setAccessibleDescription(ToQt(hint));
}

void TControl::SetAccessibleName(const logconv::Text& name) {
  accessibleName_ = name;
  WidgetOf(*this)->setAccessibleName(ToQt(name));
}

void TControl::SetBounds(int left, int top, int width, int height) {
  WidgetOf(*this)->setGeometry(left, top, width, height);
}

int TControl::Left() const {
  return WidgetOf(*this)->x();
}
int TControl::Top() const {
  return WidgetOf(*this)->y();
}
int TControl::Width() const {
  return WidgetOf(*this)->width();
}
int TControl::Height() const {
  return WidgetOf(*this)->height();
}

bool TControl::Enabled() const {
  return WidgetOf(*this)->isEnabled();
}
void TControl::SetEnabled(bool enabled) {
  WidgetOf(*this)->setEnabled(enabled);
}

void TControl::SetFont(const TFont& font) {
  QWidget* widget = WidgetOf(*this);
  widget->setFont(QtFont(font));
  if (font.Color != TColor::clDefault && font.Color != TColor::clWindowText) {
    // Text on a button face is drawn in ButtonText, so a control on the form takes that role.
    QPalette palette = widget->palette();
    const QColor color = QtColor(font.Color, palette);
    for (const auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) {
      palette.setColor(role, color);
    }
    widget->setPalette(palette);
  }
  FontChanged();
}

TEdit::TEdit(TControl& parent) : TControl(Wrap(new QLineEdit(WidgetOf(parent)))) {
  auto* edit = As<QLineEdit>(*this);
  edit->installEventFilter(new FocusToldFirst(edit));
  QObject::connect(edit, &QLineEdit::textEdited, edit, [this, edit](const QString& text) {
    if (charCase_ == TEditCharCase::ecUpperCase && text != text.toUpper()) {
      // Every letter, not only a to z; the cursor keeps its place counted from the end.
      const int fromEnd = static_cast<int>(text.size()) - edit->cursorPosition();
      const QString upper = text.toUpper();
      edit->setText(upper);
      edit->setCursorPosition(static_cast<int>(upper.size()) - fromEnd);
    }
    Dispatch(OnChange, this);
  });
}

logconv::Text TEdit::Text() const {
  return FromQt(As<QLineEdit>(*this)->text());
}
void TEdit::SetText(const logconv::Text& text) {
  As<QLineEdit>(*this)->setText(ToQt(text));
}
bool TEdit::ReadOnly() const {
  return As<QLineEdit>(*this)->isReadOnly();
}
void TEdit::SetReadOnly(bool readOnly) {
  As<QLineEdit>(*this)->setReadOnly(readOnly);
}
void TEdit::SetCharCase(TEditCharCase charCase) {
  charCase_ = charCase;
}

TButton::TButton(TControl& parent, const logconv::Text& caption)
    : TControl(Wrap(new QPushButton(ToQt(caption), WidgetOf(parent)))) {
  auto* button = As<QPushButton>(*this);
  // Enter and Escape trigger no button of the window.
  button->setAutoDefault(false);
  QObject::connect(button, &QPushButton::clicked, button, [this] { Dispatch(OnClick, this); });
}

logconv::Text TButton::Caption() const {
  return FromQt(As<QPushButton>(*this)->text());
}

TLabel::TLabel(TControl& parent, const logconv::Text& caption)
    : TControl(Wrap(new QLabel(ToQt(caption), WidgetOf(parent)))) {
  WidgetOf(*this)->installEventFilter(new ClickFilter(WidgetOf(*this), this));
}

logconv::Text TLabel::Caption() const {
  return FromQt(As<QLabel>(*this)->text());
}

void TLabel::SetAutoSize(bool autoSize) {
  autoSize_ = autoSize;
  if (autoSize_) WidgetOf(*this)->adjustSize();
}

void TLabel::SetFocusControl(TControl& control) {
  // The buddy gives the label-for and labelled-by relations on the accessibility bus.
  static_cast<QLabel*>(WidgetOf(*this))->setBuddy(WidgetOf(control));
  control.SetAccessibleName(Caption());
}

void TLabel::FontChanged() {
  if (autoSize_) WidgetOf(*this)->adjustSize();
}

TGroupBox::TGroupBox(TControl& parent, const logconv::Text& caption)
    : TControl(Wrap(new QGroupBox(ToQt(caption), WidgetOf(parent)))) {}

logconv::Text TGroupBox::Caption() const {
  return FromQt(As<QGroupBox>(*this)->title());
}

TRadioButton::TRadioButton(TControl& parent, const logconv::Text& caption)
    : TControl(Wrap(new QRadioButton(ToQt(caption), WidgetOf(parent)))) {
  auto* radio = As<QRadioButton>(*this);
  // toggled(true) comes exactly when the button becomes checked, by a program or by the user.
  QObject::connect(radio, &QRadioButton::toggled, radio, [this](bool checked) {
    if (checked) Dispatch(OnClick, this);
  });
}

logconv::Text TRadioButton::Caption() const {
  return FromQt(As<QRadioButton>(*this)->text());
}

bool TRadioButton::Checked() const {
  return As<QRadioButton>(*this)->isChecked();
}

void TRadioButton::SetChecked(bool checked) {
  auto* radio = As<QRadioButton>(*this);
  if (checked || !radio->isChecked()) {
    radio->setChecked(checked);
    return;
  }
  // Qt keeps one button of an exclusive group checked; unchecking leaves the group with none,
  // as the system's radio buttons allow.
  radio->setAutoExclusive(false);
  radio->setChecked(false);
  radio->setAutoExclusive(true);
}

TForm::TForm(logconv::FileSystem& files) : TControl(Wrap(new FormWindow)), files_(&files) {
  auto* window = static_cast<FormWindow*>(WidgetOf(*this));
  window->form = this;
  window->setAcceptDrops(true);
}

logconv::Text TForm::Caption() const {
  return FromQt(WidgetOf(*this)->windowTitle());
}

void TForm::SetCaption(const logconv::Text& caption) {
  WidgetOf(*this)->setWindowTitle(ToQt(caption));
}

void TForm::SetColor(TColor color) {
  QWidget* window = WidgetOf(*this);
  if (color == TColor::clBtnFace) {
    window->setBackgroundRole(QPalette::Button);
  } else {
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, QtColor(color, palette));
    window->setPalette(palette);
  }
  window->setAutoFillBackground(true);
}

void TForm::SetPlacement(int left, int top, int clientWidth, int clientHeight) {
  QWidget* window = WidgetOf(*this);
  window->resize(clientWidth, clientHeight);
  window->move(left, top);
}

int TForm::ClientWidth() const {
  return WidgetOf(*this)->width();
}
int TForm::ClientHeight() const {
  return WidgetOf(*this)->height();
}

namespace {
// The designed place, moved just enough for the whole window, frame and all, to lie on the
// screen's available area: at a large scale the designed place would put Change and Exit off a
// small screen. A window larger than the area keeps its top left corner on it.
void KeepOnScreen(QWidget* window) {
  const QScreen* screen = window->screen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  const QRect frame = window->frameGeometry();
  const ScreenRect kept = KeptOnArea({frame.left(), frame.top(), frame.width(), frame.height()},
                                     {area.left(), area.top(), area.width(), area.height()});
  if (kept.left != frame.left() || kept.top != frame.top()) window->move(kept.left, kept.top);
}
}  // namespace

void TForm::Show() {
  QWidget* window = WidgetOf(*this);
  window->setWindowIcon(QApplication::windowIcon());
  KeepOnScreen(window);
  window->show();
  // The frame is known once the window is shown.
  KeepOnScreen(window);
}

bool TForm::Visible() const {
  return WidgetOf(*this)->isVisible();
}

}  // namespace ui
