// The user's input and what the user sees, on Qt: QTest's mouse and key events, the tooltip,
// and the style's own measures. Also the tests' main, which starts Qt.
#include <algorithm>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QUrl>

#include "tests/ui/UserInput.h"
#include "ui/qt/QtNative.h"

namespace testing_support {

// Delivers the events already posted to Qt's objects, then handles what is pending in the event
// queue. It doesn't wait for anything still to come, such as a timer not yet due; WaitUntil does
// that.
void ProcessEvents() {
  QApplication::sendPostedEvents();
  QApplication::processEvents();
}

bool WaitUntilShown(ui::TForm& form) {
  // Exposure is taken from the wait itself, which gives up after Qt's default timeout and then
  // yields false; the events handled afterwards don't change the answer.
  const bool exposed = QTest::qWaitForWindowExposed(ui::WidgetOf(form));
  ProcessEvents();
  return exposed;
}

bool WaitUntil(const std::function<bool()>& condition, int milliseconds) {
  QElapsedTimer timer;
  timer.start();
  // The condition is tested before the clock, so one that already holds gives true even with 0
  // milliseconds, and it gets one more look after the last wait. qWait keeps Qt's events running
  // meanwhile; a plain sleep would hold up the very timers and repaints waited for.
  while (!condition()) {
    if (timer.elapsed() > milliseconds) return false;
    QTest::qWait(10);
  }
  return true;
}

void RunSoon(std::function<void()> step) {
  // Even at 0 milliseconds the step runs only once control is back in an event loop, never inside
  // this call. That lets a test queue a step before it opens something that blocks in a loop of
  // its own.
  QTimer::singleShot(0, QApplication::instance(), std::move(step));
}

void ClickWithMouse(ui::TControl& control) {
  QTest::mouseClick(ui::WidgetOf(control), Qt::LeftButton);
  ProcessEvents();
}

void TypeKeys(ui::TControl& control, const std::string& text) {
  ui::WidgetOf(control)->setFocus();
  QTest::keyClicks(ui::WidgetOf(control), QString::fromStdString(text));
  ProcessEvents();
}

void DeleteWholeText(ui::TEdit& edit) {
  // The cast is unchecked and relies on a TEdit's widget being a QLineEdit.
  auto* line = static_cast<QLineEdit*>(ui::WidgetOf(edit));
  line->setFocus();
  line->selectAll();
  QTest::keyClick(line, Qt::Key_Backspace);
  ProcessEvents();
}

bool DropOnto(ui::TForm& form, const std::vector<std::string>& paths) {
  QWidget* window = ui::WidgetOf(form);
  QMimeData data;
  QList<QUrl> urls;
  for (const auto& path : paths) urls << QUrl::fromLocalFile(QString::fromStdString(path));
  data.setUrls(urls);
  const QPoint at(100, 60);
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window, &enter);
  // The drop follows only if the window accepted the drag, as with a real one. Both events point
  // to the same data, which must outlive them.
  if (!enter.isAccepted()) return false;
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window, &drop);
  ProcessEvents();
  return drop.isAccepted();
}

void CloseWithTheCloseBox(ui::TForm& form) {
  // What the window manager sends when the close box is clicked.
  ui::WidgetOf(form)->close();
  ProcessEvents();
}

void RestThePointerOn(ui::TControl& control) {
  QWidget* widget = ui::WidgetOf(control);
  const QPoint at(10, 5);
  // Sending the help event directly skips the hover delay. Qt wants the point twice, in the
  // widget's and in the screen's coordinates.
  QHelpEvent help(QEvent::ToolTip, at, widget->mapToGlobal(at));
  QApplication::sendEvent(widget, &help);
}

bool TooltipVisible() {
  return QToolTip::isVisible();
}

std::string TooltipText() {
  return ui::FromQt(QToolTip::text());
}

int TooltipDisplayMilliseconds() {
  // The tooltip is a top-level label of Qt's own; its timer that takes it down is the one
  // registered for it while it is up.
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (!widget->inherits("QTipLabel") || !widget->isVisible()) continue;
    int longest = 0;
    for (const auto& timer : QAbstractEventDispatcher::instance()->registeredTimers(widget)) {
      // Several timers may run on the label: with intervals of 300 and 10000 the answer is 10000.
      longest = std::max(longest, timer.interval);
    }
    return longest;
  }
  return 0;
}

void HideTooltip() {
  // Qt may take the tooltip down a moment later, so TooltipVisible can still be true right after
  // this.
  QToolTip::hideText();
}

int WidthNeededForCaption(const ui::TControl& control) {
  QWidget* widget = ui::WidgetOf(control);
  QStyle* style = widget->style();
  const QFontMetrics metrics(widget->font());
  if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
    return style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, radio) +
           style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, radio) +
           metrics.horizontalAdvance(radio->text());
  }
  if (auto* button = qobject_cast<QPushButton*>(widget)) {
    return metrics.horizontalAdvance(button->text()) +
           style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
  }
  if (auto* label = qobject_cast<QLabel*>(widget)) return metrics.horizontalAdvance(label->text());
  if (auto* group = qobject_cast<QGroupBox*>(widget)) {
    return metrics.horizontalAdvance(group->title()) + 1;
  }
  return 0;
}

int LeftInWindow(const ui::TControl& control) {
  QWidget* widget = ui::WidgetOf(control);
  // Offsets of all parents add up: a control at 16 in a group box at 8 gives 24.
  return widget->mapTo(widget->window(), QPoint(0, 0)).x();
}

int TopInWindow(const ui::TControl& control) {
  QWidget* widget = ui::WidgetOf(control);
  return widget->mapTo(widget->window(), QPoint(0, 0)).y();
}

}  // namespace testing_support

int main(int argc, char** argv) {
  // Must exist before any widget is made, and outlive the tests.
  QApplication qt(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
