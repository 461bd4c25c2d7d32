// What only the Qt backend can show: its key events, its real message boxes and file dialog,
// its fonts and its file filters.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QMimeData>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <cstdlib>
#include <functional>
#include <memory>

#include "logconv/base/InOutError.h"
#include "tests/support/Disk.h"
#include "tests/support/ForeignFolder.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/FakeDialogs.h"
#include "tests/ui/ShownWindow.h"
#include "tests/ui/UserInput.h"
#include "ui/Shell.h"
#include "ui/Unit1.h"
#include "ui/qt/QtDialogs.h"
#include "ui/qt/QtFonts.h"
#include "ui/qt/QtNative.h"
#include "ui/qt/QtReadableColour.h"

using namespace testing_support;

namespace {

// Waits for the next modal widget, hands it to inspect, then sends its focused widget a key
// (none for Qt::Key_unknown); the caller then does what opens the widget.
void AnswerNextModal(std::function<void(QWidget*)> inspect, Qt::Key key) {
  auto started = std::make_shared<QElapsedTimer>();
  started->start();
  // The poll holds itself only weakly: each timer that is to run it again holds it, so it is
  // gone once it has answered or given up.
  auto poll = std::make_shared<std::function<void()>>();
  std::weak_ptr<std::function<void()>> self = poll;
  *poll = [self, started, inspect, key] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) {
      auto again = self.lock();
      if (again && started->elapsed() < 5000) QTimer::singleShot(10, [again] { (*again)(); });
      return;
    }
    inspect(modal);
    if (key != Qt::Key_unknown) {
      QTest::keyClick(modal->focusWidget() ? modal->focusWidget() : modal, key);
    }
  };
  QTimer::singleShot(0, [poll] { (*poll)(); });
}

class QtWindow : public ShownWindow {
 protected:
  void TearDown() override {
    ShownWindow::TearDown();
    for (QWidget* top : QApplication::topLevelWidgets()) {
      EXPECT_TRUE(!top->isVisible() || top->inherits("QTipLabel"))
          << "left open: " << top->metaObject()->className();
    }
  }
  QLineEdit* Edit2() { return static_cast<QLineEdit*>(ui::WidgetOf(*form_->Edit2)); }
};

TEST_F(QtWindow, shouldFindEveryControlByItsComponentName) {
  for (const char* name : {"Edit1", "Button1", "Button2", "Button3", "GroupBox1", "RadioButton1",
                           "RadioButton2", "Edit2", "Label1", "Label2"}) {
    EXPECT_NE(ui::WidgetOf(*form_)->findChild<QWidget*>(name), nullptr) << name;
  }
  EXPECT_EQ(ui::WidgetOf(*form_)->objectName(), "Form1");
  EXPECT_FALSE(ui::WidgetOf(*form_)->windowIcon().isNull());
}

// What assistive technology is told, through Qt's own accessibility interface: every control
// named, the two boxes apart, the source box labelled by "Source file" and described by the
// whole path once a log is chosen.
TEST_F(QtWindow, shouldNameEveryControlForAssistiveTechnology) {
  form_->ChooseSource("/logs/the weekend/contest.cbr");
  const std::pair<ui::TControl*, const char*> names[] = {
      {form_->Label1.get(), "v.1.00"},
      {form_->Label2.get(), "Source file"},
      {form_->Edit1.get(), "Source file"},
      {form_->Button1.get(), "Browse"},
      {form_->Button2.get(), "Exit"},
      {form_->Button3.get(), "Change"},
      {form_->GroupBox1.get(), "Control group sent "},
      {form_->RadioButton1.get(), "serial number"},
      {form_->RadioButton2.get(), "other"},
      {form_->Edit2.get(), "Control group sent: other"}};
  for (const auto& [control, name] : names) {
    QAccessibleInterface* accessible =
        QAccessible::queryAccessibleInterface(ui::WidgetOf(*control));
    ASSERT_NE(accessible, nullptr) << control->Name();
    EXPECT_EQ(accessible->text(QAccessible::Name).toStdString(), name) << control->Name();
  }
  QAccessibleInterface* source = QAccessible::queryAccessibleInterface(ui::WidgetOf(*form_->Edit1));
  EXPECT_EQ(source->text(QAccessible::Description).toStdString(), "/logs/the weekend/contest.cbr");
  // Named by the toolkit itself, not only found by the bridge through the label's buddy.
  EXPECT_EQ(ui::WidgetOf(*form_->Edit1)->accessibleName().toStdString(), "Source file");
  const auto labels = source->relations(QAccessible::Label);
  ASSERT_EQ(labels.size(), 1);
  EXPECT_EQ(labels[0].first->object(), ui::WidgetOf(*form_->Label2));
}

TEST_F(QtWindow, shouldDrawTheVersionLabelInBlueItalics) {
  QWidget* label = ui::WidgetOf(*form_->Label1);
  EXPECT_EQ(label->palette().color(label->foregroundRole()), QColor(Qt::blue));
  EXPECT_TRUE(label->font().italic());
  EXPECT_EQ(label->font().pixelSize(), 8);
  QWidget* other = ui::WidgetOf(*form_->Label2);
  EXPECT_NE(other->palette().color(other->foregroundRole()), QColor(Qt::blue));
}

// Known pairs stand at the ratios the readability guidelines give them.
TEST(QtPalette, shouldReckonTheContrastOfKnownColoursAsTheGuidelinesDo) {
  const struct {
    QColor a, b;
    double ratio;
  } rows[] = {
      {Qt::black, Qt::white, 21.0},
      {Qt::white, Qt::white, 1.0},
      {Qt::blue, QColor(0xef, 0xef, 0xef), 7.4726},
      {QColor(0x8c, 0x8c, 0xff), QColor(0x2b, 0x2b, 0x2b), 4.9289},
      {QColor(0x80, 0x80, 0xff), QColor(0x2b, 0x2b, 0x2b), 4.3485},
      {Qt::red, Qt::white, 3.9985},
      {QColor(8, 8, 8), Qt::white, 20.0274},
      {QColor(0, 0x80, 0), Qt::white, 5.1374},
  };
  for (const auto& row : rows) {
    EXPECT_NEAR(ui::ContrastRatio(row.a, row.b), row.ratio, 0.002) << row.a.name().toStdString();
    EXPECT_NEAR(ui::ContrastRatio(row.b, row.a), row.ratio, 0.002) << row.a.name().toStdString();
  }
}

// The version label keeps its blue on a light desktop and can still be read on a dark one.
TEST(QtPalette, shouldKeepTheVersionLabelReadableOnALightAndADarkDesktop) {
  const QPalette before = QApplication::palette();
  QPalette dark = before;
  dark.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2b));
  dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
  dark.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
  QPalette light = before;
  light.setColor(QPalette::Window, QColor(0xef, 0xef, 0xef));
  for (const auto& [palette, designed] : {std::pair{light, true}, std::pair{dark, false}}) {
    QApplication::setPalette(palette);
    ui::TForm1 form(Disk());
    QWidget* label = ui::WidgetOf(*form.Label1);
    const QColor shown = label->palette().color(label->foregroundRole());
    if (designed) {
      // Blue on #efefef stands at 7.47 : 1 by the web's readability reckoning: as designed.
      EXPECT_EQ(shown, QColor(Qt::blue));
    } else {
      // On #2b2b2b, blue lightened by steps of a twentieth towards white: ten steps give
      // #8080ff at 4.35 : 1, short of the 4.5 that text of this size needs; eleven give
      // #8c8cff at 4.93 : 1, the first that is enough.
      EXPECT_EQ(shown.name().toStdString(), "#8c8cff");
    }
  }
  QApplication::setPalette(before);
}

// The window opens at its designed place (290, 160) where the screen has room for it there,
// and else moved just enough to lie wholly on the screen's available area: at a scale of 2 on
// a 1280 x 800 screen (QUILLBECK_EXPECT_MOVED), Change and Exit must not lie off the screen.
TEST_F(QtWindow, shouldOpenWhollyOnTheScreen) {
  QWidget* window = ui::WidgetOf(*form_);
  const QRect area = window->screen()->availableGeometry();
  const QRect frame = window->frameGeometry();
  EXPECT_TRUE(area.contains(frame))
      << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height() << " on "
      << area.width() << "x" << area.height();
  const bool room = area.contains(QRect(QPoint(290, 160), frame.size()));
  EXPECT_EQ(room, std::getenv("QUILLBECK_EXPECT_MOVED") == nullptr);
  if (room) {
    EXPECT_EQ(frame.topLeft(), QPoint(290, 160));
  } else {
    // Moved no further than needed: to the right edge, at its designed height, which fits.
    EXPECT_EQ(frame.right(), area.right());
    EXPECT_EQ(frame.top(), 160);
  }
}

TEST_F(QtWindow, shouldUpperCaseEveryLetterTypedAndKeepTheCursor) {
  QTest::keyClicks(Edit2(), "sp");
  // QTest types ASCII only; a national letter comes as the key event a keyboard sends.
  QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8("\u017c"));
  QApplication::sendEvent(Edit2(), &press);
  QTest::keyClicks(Edit2(), " ab");
  EXPECT_EQ(Edit2()->text(), QString::fromUtf8("SP\u017b AB"));
  Edit2()->setCursorPosition(2);
  QTest::keyClicks(Edit2(), "x");
  EXPECT_EQ(Edit2()->text(), QString::fromUtf8("SPX\u017b AB"));
  EXPECT_EQ(Edit2()->cursorPosition(), 3);
  // The window is handed the text as UTF-8 bytes, the system's own form of it.
  EXPECT_EQ(form_->Edit2->Text(), "SPX\xC5\xBB AB");
}

// A log in a folder named in letters outside Latin-1, however it is chosen: the box, its
// description and the hint hold the path's very bytes, and Change rewrites that log. A letter
// typed beside "other" reaches the log as its UTF-8 bytes.
TEST_F(QtWindow, shouldShowAndRewriteALogInAFolderNamedOutsideLatin1) {
  TempFolder folder;
  MakeFolder(kForeignFolder);
  const std::string log = folder.Path() + "/" + kForeignFolder + "/log.cbr";
  const std::string contact = "QSO: 14000 CW 2003-01-01 0000 N0CALL 599 001 N1CALL 599 002\r\n";
  FakeDialogs dialogs;
  ui::ScopedDialogProvider scoped(dialogs);
  const auto expectChosen = [&](ui::TForm1& form, const char* route) {
    SCOPED_TRACE(route);
    EXPECT_EQ(form.Edit1->Hint(), log);
    const std::string shown =
        ui::FromQt(static_cast<QLineEdit*>(ui::WidgetOf(*form.Edit1))->text());
    EXPECT_EQ(shown, form.Edit1->Text());
    const std::string end = "/" + kForeignFolder + "/log.cbr";
    EXPECT_TRUE(shown.size() >= end.size() &&
                shown.compare(shown.size() - end.size(), end.size(), end) == 0)
        << shown;
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(ui::WidgetOf(*form.Edit1));
    EXPECT_EQ(box->text(QAccessible::Description).toUtf8().toStdString(), log);
  };
  const auto expectRewritten = [&](ui::TForm1& form, const char* group) {
    WriteBytes(log, contact);
    dialogs.messages.clear();
    QTest::mouseClick(ui::WidgetOf(*form.Button3), Qt::LeftButton);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "All sent control groups changed!");
    EXPECT_NE(ReadBytes(log).find(std::string("N0CALL 599 ") + group + " N1CALL"),
              std::string::npos)
        << ReadBytes(log);
  };
  WriteBytes(log, contact);

  dialogs.fileAnswers = {log};
  QTest::mouseClick(ui::WidgetOf(*form_->Button1), Qt::LeftButton);
  expectChosen(*form_, "chosen");
  expectRewritten(*form_, "   1");

  form_->ChooseSource("");
  EXPECT_TRUE(DropOnto(*form_, {log}));
  expectChosen(*form_, "dropped");
  QKeyEvent letter(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8("\u017c"));
  Edit2()->setFocus();
  QApplication::sendEvent(Edit2(), &letter);
  ASSERT_TRUE(form_->RadioButton2->Checked());
  expectRewritten(*form_, "\xC5\xBB");

  auto started = ui::CreateQuillbeckForm(Disk(), {log});
  auto* started1 = dynamic_cast<ui::TForm1*>(started.get());
  ASSERT_NE(started1, nullptr);
  expectChosen(*started1, "named at start-up");
  expectRewritten(*started1, "   1");
}

TEST_F(QtWindow, shouldTriggerNothingWithEnterOrEscape) {
  FakeDialogs dialogs;
  ui::ScopedDialogProvider scoped(dialogs);
  for (QWidget* focus : {static_cast<QWidget*>(Edit2()), ui::WidgetOf(*form_->Button3),
                         ui::WidgetOf(*form_->RadioButton1)}) {
    focus->setFocus();
    QTest::keyClick(focus, Qt::Key_Return);
    QTest::keyClick(focus, Qt::Key_Enter);
    QTest::keyClick(focus, Qt::Key_Escape);
  }
  ProcessEvents();
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_TRUE(dialogs.fileRequests.empty());
  EXPECT_TRUE(form_->Visible());
}

TEST_F(QtWindow, shouldShowTheRealErrorDialogClosedByEnterAndEscape) {
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
    bool seen = false;
    AnswerNextModal(
        [&seen](QWidget* modal) {
          auto* box = qobject_cast<QMessageBox*>(modal);
          ASSERT_NE(box, nullptr);
          EXPECT_EQ(box->windowTitle(), "Error");
          EXPECT_EQ(box->text(), "No Source File!");
          EXPECT_EQ(box->icon(), QMessageBox::Critical);
          EXPECT_EQ(box->buttons().size(), 1);
          seen = true;
        },
        key);
    QTest::mouseClick(ui::WidgetOf(*form_->Button3), Qt::LeftButton);
    EXPECT_TRUE(seen);
  }
}

TEST_F(QtWindow, shouldShowTheRealFailureReport) {
  bool seen = false;
  AnswerNextModal(
      [&seen](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), "Quillbeck");
        EXPECT_EQ(box->text(), "I/O error 32.");
        EXPECT_EQ(box->icon(), QMessageBox::Critical);
        seen = true;
      },
      Qt::Key_Return);
  ui::Dispatch([](ui::TObject*) { throw logconv::EInOutError(32); }, nullptr);
  EXPECT_TRUE(seen);
}

TEST_F(QtWindow, shouldDriveTheRealFileDialog) {
  TempFolder folder;
  WriteBytes("lower.cbr", "x");
  WriteBytes("notes.txt", "x");
  TempFolder other;
  std::filesystem::current_path(folder.Path());  // the dialog opens here
  bool seen = false;
  AnswerNextModal(
      [&seen, &other](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->nameFilters(), QStringList({"CBR Files (*.CBR)", "All Files (*)"}));
        EXPECT_EQ(dialog->selectedNameFilter(), "CBR Files (*.CBR)");
        // "*.CBR" lists "lower.cbr" on a case-sensitive file system too.
        auto* list = dialog->findChild<QListView*>("listView");
        ASSERT_NE(list, nullptr);
        auto names = [list] {
          QStringList shown;
          const QModelIndex root = list->rootIndex();
          for (int row = 0; row < list->model()->rowCount(root); ++row) {
            shown << list->model()->index(row, 0, root).data().toString();
          }
          return shown;
        };
        EXPECT_TRUE(WaitUntil([&] { return names() == QStringList({"lower.cbr"}); }, 5000))
            << names().join(",").toStdString();
        // A typed name of a file that does not exist is accepted, in another folder too.
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        name->setFocus();
        QTest::keyClicks(name, QString::fromStdString(other / "new-log.cbr"));
        // Should the Enter go astray, the dialog ends anyway and the checks below fail.
        QTimer::singleShot(10000, dialog, [dialog] { dialog->reject(); });
        seen = true;
      },
      Qt::Key_Return);
  QTest::mouseClick(ui::WidgetOf(*form_->Button1), Qt::LeftButton);
  EXPECT_TRUE(seen);
  EXPECT_EQ(form_->Edit1->Hint(), other / "new-log.cbr");
  // The current folder is as Qt's dialog leaves it: the window asks for no change of it.
  EXPECT_EQ(std::filesystem::current_path().string(), folder.Path());
}

// A text box handles its focus (selecting its text when Tab brings it there) at once when no
// screen reader listens: the turn it waits for a listening reader is for the reader only. (With
// a reader, Orca's own test hears each box named; Qt's offscreen platform has no accessibility
// to switch on here.)
TEST_F(QtWindow, shouldLetATextBoxTakeItsFocusAtOnceWhenNoScreenReaderListens) {
  QWidget* window = ui::WidgetOf(*form_);
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  Edit2()->setText("KR");
  ASSERT_FALSE(QAccessible::isActive());
  ui::WidgetOf(*form_->Button1)->setFocus();
  Edit2()->setFocus(Qt::TabFocusReason);
  EXPECT_TRUE(Edit2()->hasFocus());
  EXPECT_TRUE(Edit2()->hasSelectedText());
}

// With a screen reader listening, the text box takes its focus one turn of the event loop
// later, once the reader has been told that the focus came; and takes it then. Run on a real
// display with the accessibility bus of a session of its own (window_tests_with_a_screen_reader),
// where Qt's bridge to it is on.
class QtWindowWithScreenReader : public QtWindow {};

TEST_F(QtWindowWithScreenReader, shouldLetATextBoxTakeItsFocusOneTurnLater) {
  // Qt joins the bus a few turns of the event loop after it starts.
  ASSERT_TRUE(WaitUntil([] { return QAccessible::isActive(); }, 10000))
      << "no accessibility bus is listening";
  QWidget* window = ui::WidgetOf(*form_);
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  Edit2()->setText("KR");
  ui::WidgetOf(*form_->Button1)->setFocus();
  Edit2()->setFocus(Qt::TabFocusReason);
  EXPECT_FALSE(Edit2()->hasSelectedText());
  QCoreApplication::processEvents();
  EXPECT_TRUE(Edit2()->hasFocus());
  EXPECT_TRUE(Edit2()->hasSelectedText());
}

// The keyboard's focus: on the first control in the Tab order as the window opens, and back
// on the control that had it once a message box or the file dialog closes. (After the test of
// the file dialog: a dialog that lived in another test's folder leaves Qt's file model behind.)
TEST_F(QtWindow, shouldKeepTheKeyboardsFocusWhereTheUserLeftIt) {
  QWidget* window = ui::WidgetOf(*form_);
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  EXPECT_EQ(QApplication::focusWidget(), ui::WidgetOf(*form_->Edit1));
  ui::WidgetOf(*form_->Button3)->setFocus();
  AnswerNextModal([](QWidget*) {}, Qt::Key_Return);
  QTest::keyClick(ui::WidgetOf(*form_->Button3), Qt::Key_Space);
  ProcessEvents();
  EXPECT_EQ(QApplication::focusWidget(), ui::WidgetOf(*form_->Button3));
  ui::WidgetOf(*form_->Button1)->setFocus();
  AnswerNextModal([](QWidget*) {}, Qt::Key_Escape);
  QTest::keyClick(ui::WidgetOf(*form_->Button1), Qt::Key_Space);
  ProcessEvents();
  EXPECT_EQ(QApplication::focusWidget(), ui::WidgetOf(*form_->Button1));
}

// The cursor says while the files are dragged whether the window would take them: one file
// is taken, several files, a folder or a web address are not.
TEST_F(QtWindow, shouldRefuseWhileDraggingWhatADropWouldNotChoose) {
  TempFolder folder;
  WriteBytes("a.cbr", "x");
  WriteBytes("b.cbr", "x");
  MakeFolder("logs");
  const auto takenWhileDragged = [this](const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(100, 60), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(ui::WidgetOf(*form_), &enter);
    QDragMoveEvent move(QPoint(110, 60), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(ui::WidgetOf(*form_), &move);
    EXPECT_EQ(enter.isAccepted(), move.isAccepted());
    return enter.isAccepted();
  };
  const auto local = [&folder](const char* name) {
    return QUrl::fromLocalFile(QString::fromStdString(folder / name));
  };
  EXPECT_TRUE(takenWhileDragged({local("a.cbr")}));
  EXPECT_FALSE(takenWhileDragged({local("a.cbr"), local("b.cbr")}));
  EXPECT_FALSE(takenWhileDragged({local("logs")}));
  EXPECT_FALSE(takenWhileDragged({QUrl("https://example.org/a.cbr")}));
}

TEST(QtDialogs, shouldTurnTheFilterIntoQtNameFilters) {
  EXPECT_EQ(ui::NameFiltersFor("CBR Files (*.CBR)|*.CBR|All Files|*.*"),
            QStringList({"CBR Files (*.CBR)", "All Files (*)"}));
  EXPECT_EQ(ui::NameFiltersFor("Logs|*.cbr;*.log"), QStringList({"Logs (*.cbr *.log)"}));
  EXPECT_EQ(ui::NameFiltersFor(""), QStringList());
}

TEST(QtFonts, shouldStandANarrowFaceInForAFamilyTheHostLacks) {
  EXPECT_EQ(ui::FirstInstalledFamily({"No Such Family", "Also Missing"}), "Also Missing");
  const QFont form = ui::QtFont({"MS Sans Serif", -11, false, ui::TColor::clWindowText});
  EXPECT_EQ(form.pixelSize(), 11);
  EXPECT_FALSE(form.italic());
  const QFont label = ui::QtFont({"Arial", -8, true, ui::TColor::clBlue});
  EXPECT_EQ(label.pixelSize(), 8);
  EXPECT_TRUE(label.italic());
}

}  // namespace
