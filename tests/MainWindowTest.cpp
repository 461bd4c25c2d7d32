// The main window under the offscreen platform: real widgets, clicks and keys, real rewrites.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>
#include <QToolTip>
#include <QtTest>
#include <memory>

#include "logconv/InOutError.h"
#include "tests/FakeDialogs.h"
#include "tests/TempFolder.h"
#include "ui/Application.h"
#include "ui/Messages.h"
#include "ui/Shell.h"
#include "ui/Unit1.h"

using testing_support::FakeDialogs;
using testing_support::ReadBytes;
using testing_support::TempFolder;
using testing_support::WriteBytes;
using ui::MessageKind;

namespace {

// Acts as the unprivileged user "nobody" for file access while it lives, when run as root.
class EffectiveUser {
 public:
  // Without root rights nothing is changed and the test runs as the user it has. With them, the
  // folder is handed to the unprivileged user so that files can still be created in it; then a
  // refusal comes from the file under test and not from its folder.
  explicit EffectiveUser(const std::string& folder) {
    if (::geteuid() != 0) return;
    const passwd* nobody = ::getpwnam("nobody");
    uid_ = nobody ? nobody->pw_uid : 65534;
    (void)::chown(folder.c_str(), uid_, uid_);
    // The group goes first: once the effective user is no longer root, the group could not be
    // changed to this one.
    active_ = ::setegid(uid_) == 0 && ::seteuid(uid_) == 0;
  }
  ~EffectiveUser() {
    // The way back is the other way round, user before group, because setting the group needs root
    // again. The real user stays root throughout, which is what allows the return.
    if (active_) {
      (void)::seteuid(0);
      (void)::setegid(0);
    }
  }

 private:
  uid_t uid_ = 0;
  bool active_ = false;
};

// Waits for the next modal widget, hands it to inspect, then sends it a key.
void AnswerNextModal(std::function<void(QWidget*)> inspect, Qt::Key key) {
  // Opening a dialog blocks the caller in the dialog's own event loop, so this has to be called
  // before the click that opens it; the timer then fires inside that loop. inspect and key are
  // captured by value because this function has returned by then.
  QTimer::singleShot(0, [inspect, key] {
    QWidget* modal = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((modal = QApplication::activeModalWidget()) != nullptr, 5000);
    inspect(modal);
    QTest::keyClick(modal->focusWidget() ? modal->focusWidget() : modal, key);
  });
}

const char kQso[] = "QSO: 14000 CW 2003-01-01 0000 N0CALL 599 001 N1CALL 599 002";

}  // namespace

// Qt Test runs the private slots as tests, with init before each and cleanup after it, so each one
// starts with a new window and new fake dialogs. A slot ending in _data supplies the rows for the
// slot of the same name without it.
class MainWindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<FakeDialogs> dialogs_;
  std::unique_ptr<ui::TForm1> form_;

  template <typename T>
  T* Find(const char* name) {
    // Widgets are looked up by object name at each call, and a wrong name ends the program, so
    // callers can use the result without a check.
    T* widget = form_->Widget()->findChild<T*>(name);
    if (!widget) qFatal("no widget %s", name);
    return widget;
  }
  QLineEdit* Edit(const char* name) { return Find<QLineEdit>(name); }
  QRadioButton* Radio(const char* name) { return Find<QRadioButton>(name); }
  void Click(const char* name) { QTest::mouseClick(Find<QWidget>(name), Qt::LeftButton); }

 private slots:
  void init() {
    // The fake dialogs are in place before the window exists, so its messages and file requests go
    // to them and nothing waits for a user. Clicks and keys need a window that is on the screen,
    // hence the wait at the end.
    dialogs_ = std::make_unique<FakeDialogs>();
    ui::SetDialogProvider(dialogs_.get());
    ui::Application().SetTitle("Quillbeck");
    form_ = std::make_unique<ui::TForm1>();
    form_->Show();
    QVERIFY(QTest::qWaitForWindowExposed(form_->Widget()));
  }

  void cleanup() {
    // The window goes first, while the provider it may ask still exists. The provider is then
    // unset before the fake is deleted, so no pointer to a deleted object stays behind; nullptr
    // brings back the real dialogs.
    form_.reset();
    ui::SetDialogProvider(nullptr);
    dialogs_.reset();
    QToolTip::hideText();
    for (QWidget* top : QApplication::topLevelWidgets()) {
      // hideText may leave the tooltip's label up for a moment, so that class is let through;
      // another visible window means that a test left something open.
      QVERIFY2(
          !top->isVisible() || top->inherits("QTipLabel"),
          qPrintable("left open: " + top->objectName() + " " + top->metaObject()->className()));
    }
  }

  void shouldStartWithSerialNumberCheckedAndEverythingEmpty() {
    QCOMPARE(form_->Widget()->windowTitle(), QString("Quillbeck"));
    QCOMPARE(ui::Application().HintDisplayTime(), 4000);
    QVERIFY(Radio("RadioButton1")->isChecked());
    QVERIFY(!Radio("RadioButton2")->isChecked());
    QVERIFY(Edit("Edit2")->isEnabled());
    QVERIFY(Edit("Edit2")->text().isEmpty());
    QVERIFY(Edit("Edit1")->text().isEmpty());
    QVERIFY(Edit("Edit1")->isReadOnly());
    QVERIFY(Edit("Edit1")->toolTip().isEmpty());
  }

  void shouldPlaceEveryControlAsDesigned_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");
    // A width or height of 0 means that it is not checked. Positions are relative to the parent:
    // Edit2 lies over the group box but is placed in the form, since inside the box its lower edge
    // would be at 48 + 80 + 21 = 149, below the client area's 124.
    QTest::newRow("Label2") << "Label2" << QRect(16, 4, 0, 13) << "Source file";
    QTest::newRow("Edit1") << "Edit1" << QRect(16, 16, 289, 21) << "";
    QTest::newRow("Button1") << "Button1" << QRect(320, 16, 75, 25) << "Browse";
    QTest::newRow("Button2") << "Button2" << QRect(320, 80, 75, 25) << "Exit";
    QTest::newRow("Button3") << "Button3" << QRect(320, 48, 73, 25) << "Change";
    QTest::newRow("GroupBox1") << "GroupBox1" << QRect(16, 48, 289, 57) << "Control group sent ";
    QTest::newRow("RadioButton1") << "RadioButton1" << QRect(8, 16, 89, 17) << "serial number";
    QTest::newRow("RadioButton2") << "RadioButton2" << QRect(8, 32, 89, 17) << "other";
    QTest::newRow("Edit2") << "Edit2" << QRect(112, 80, 185, 21) << "";
    QTest::newRow("Label1") << "Label1" << QRect(16, 112, 0, 0) << "v.1.00";
  }

  void shouldPlaceEveryControlAsDesigned() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    QWidget* widget = Find<QWidget>(qPrintable(name));
    QCOMPARE(widget->pos(), geometry.topLeft());
    if (geometry.width() > 0) QCOMPARE(widget->width(), geometry.width());
    if (geometry.height() > 0) QCOMPARE(widget->height(), geometry.height());
    QString shown;
    // QAbstractButton covers push and radio buttons alike. A line edit matches none of the three
    // casts, so shown stays null, which compares equal to the empty caption of its row.
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) shown = button->text();
    if (auto* label = qobject_cast<QLabel*>(widget)) shown = label->text();
    if (auto* group = qobject_cast<QGroupBox*>(widget)) shown = group->title();
    QCOMPARE(shown, caption);
    // Every control lies inside the client area of 414 x 124.
    const QRect inForm(widget->mapTo(form_->Widget(), QPoint(0, 0)), widget->size());
    QVERIFY(QRect(0, 0, 414, 124).contains(inForm));
  }

  void shouldShowEveryCaptionWhole() {
    QCOMPARE(form_->Widget()->size(), QSize(414, 124));
    QStyle* style = QApplication::style();
    auto advance = [](QWidget* w, const QString& text) {
      return QFontMetrics(w->font()).horizontalAdvance(text);
    };
    for (const char* name : {"RadioButton1", "RadioButton2"}) {
      QRadioButton* radio = Radio(name);
      // A radio button needs room for its circle, the gap and the text. The first two come from
      // the style and the last from the font, so the check follows whichever are in use.
      const int needed = style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, radio) +
                         style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, radio) +
                         advance(radio, radio->text());
      QVERIFY2(needed <= radio->width(), qPrintable(QString("%1 needs %2").arg(name).arg(needed)));
      QVERIFY(QFontMetrics(radio->font()).height() <= radio->height());
    }
    for (const char* name : {"Button1", "Button2", "Button3"}) {
      auto* button = Find<QPushButton>(name);
      const int margin = style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
      QVERIFY2(advance(button, button->text()) + margin <= button->width(), name);
    }
    for (const char* name : {"Label1", "Label2"}) {
      auto* label = Find<QLabel>(name);
      QVERIFY2(advance(label, label->text()) <= label->width(), name);
    }
    auto* group = Find<QGroupBox>("GroupBox1");
    QVERIFY(advance(group, group->title()) < group->width());
  }

  void shouldMoveTheChoiceAsTheStateTableSays() {
    // Two things decide: which button is checked and whether Edit2 has text. Choosing "serial
    // number" while there is text greys Edit2 out; with an empty Edit2 it stays open for typing,
    // and typing there moves the choice to "other".
    QLineEdit* edit2 = Edit("Edit2");
    // Typing with "serial number" checked and Edit2 empty switches to "other".
    QTest::keyClicks(edit2, "kr");
    QVERIFY(Radio("RadioButton2")->isChecked());
    QVERIFY(edit2->isEnabled());
    QCOMPARE(edit2->text(), QString("KR"));
    // Checking "serial number" with text greys Edit2 out and keeps its text.
    Click("RadioButton1");
    QVERIFY(Radio("RadioButton1")->isChecked());
    QVERIFY(!edit2->isEnabled());
    QCOMPARE(edit2->text(), QString("KR"));
    // Clicking the one already checked changes nothing.
    Click("RadioButton1");
    QVERIFY(!edit2->isEnabled());
    // Checking "other" brings it back.
    Click("RadioButton2");
    QVERIFY(edit2->isEnabled());
    QCOMPARE(edit2->text(), QString("KR"));
    // Deleting the whole text is a change too.
    QSignalSpy toggles(Radio("RadioButton2"), &QRadioButton::toggled);
    // The spy starts after "other" was checked, so it counts only what emptying the text sets off.
    edit2->selectAll();
    QTest::keyClick(edit2, Qt::Key_Backspace);
    QVERIFY(edit2->text().isEmpty());
    QVERIFY(Radio("RadioButton2")->isChecked());
    QVERIFY(edit2->isEnabled());
    QCOMPARE(toggles.count(), 0);  // it was checked already: no second OnClick
    // Checking "serial number" with an empty Edit2 leaves it as it was.
    Click("RadioButton1");
    QVERIFY(edit2->isEnabled());
  }

  void shouldUpperCaseEveryLetterTyped() {
    QLineEdit* edit2 = Edit("Edit2");
    QTest::keyClicks(edit2, "sp");
    // QTest types ASCII only; a national letter comes as the key event a keyboard sends.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8("\u017c"));
    QApplication::sendEvent(edit2, &press);
    QTest::keyClicks(edit2, " ab");
    QCOMPARE(edit2->text(), QString::fromUtf8("SP\u017b AB"));
    edit2->setCursorPosition(2);
    QTest::keyClicks(edit2, "x");
    QCOMPARE(edit2->text(), QString::fromUtf8("SPX\u017b AB"));
    // Replacing the whole text with setText would put the cursor at the end, 7; it has to stay
    // right behind the typed letter.
    QCOMPARE(edit2->cursorPosition(), 3);
  }

  void shouldSayNoSourceFileBeforeAnyBrowse() {
    Click("Button3");
    QCOMPARE(dialogs_->messages.size(), size_t(1));
    QCOMPARE(dialogs_->messages[0].kind, MessageKind::mkError);
    QCOMPARE(dialogs_->messages[0].caption, QString("Error"));
    QCOMPARE(dialogs_->messages[0].text, QString("No Source File!"));
  }

  void shouldKeepTheSourceAfterCancel() {
    TempFolder folder;
    dialogs_->fileAnswers = {std::nullopt};
    Click("Button1");
    QVERIFY(Edit("Edit1")->text().isEmpty());
    Click("Button3");
    QCOMPARE(dialogs_->messages.back().text, QString("No Source File!"));

    const QString log = QString::fromStdString(folder / "log.cbr");
    // This time a file is chosen first and the second dialog is cancelled, which must leave the
    // earlier choice in place and offer it again.
    dialogs_->fileAnswers = {log, std::nullopt};
    Click("Button1");
    QCOMPARE(Edit("Edit1")->text(), log.length() > 50 ? Edit("Edit1")->text() : log);
    Click("Label2");  // the label opens the same dialog
    QCOMPARE(dialogs_->fileRequests.size(), size_t(3));
    for (const auto& request : dialogs_->fileRequests) {
      QCOMPARE(request.filter, QString("CBR Files (*.CBR)|*.CBR|All Files|*.*"));
      QCOMPARE(request.filterIndex, 1);
    }
    QCOMPARE(dialogs_->fileRequests[2].proposed, log);
    QVERIFY(!Edit("Edit1")->text().isEmpty());
    QCOMPARE(form_->Edit1->Hint(), log);
  }

  void shouldShowALongPathShortenedWithTheWholePathAsHint() {
    const QString longPath =
        "/home/operator/Contest Logs/Archive 2003/final-log-of-the-weekend-contest.cbr";
    dialogs_->fileAnswers = {longPath};
    // Choosing a file changes the current folder, so it is put back for the tests that follow.
    const QString before = QDir::currentPath();
    Click("Button1");
    QDir::setCurrent(before);
    // The folders in the middle give way to "...", while the first folder and the file name stay:
    // 77 characters become 46.
    QCOMPARE(Edit("Edit1")->text(), QString("/home/.../final-log-of-the-weekend-contest.cbr"));
    QCOMPARE(form_->Edit1->Hint(), longPath);
    QVERIFY(form_->Edit1->ShowHint());

    QWidget* edit1 = Edit("Edit1");
    const QPoint at(10, 5);
    QHelpEvent help(QEvent::ToolTip, at, edit1->mapToGlobal(at));
    QApplication::sendEvent(edit1, &help);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), longPath);
    // Up for four seconds, not the default two and a half; then gone.
    QTest::qWait(3200);
    // 3.2 seconds are past the default and short of the 4 expected; the tip then has up to 3 more
    // to go away.
    QVERIFY(QToolTip::isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!QToolTip::isVisible(), 3000);

    // Other controls show no tooltip.
    QWidget* button = Find<QWidget>("Button1");
    QHelpEvent other(QEvent::ToolTip, at, button->mapToGlobal(at));
    QApplication::sendEvent(button, &other);
    QVERIFY(!QToolTip::isVisible());
  }

  void shouldRewriteTheChosenLogBesideItAndSaySo() {
    TempFolder folder;
    WriteBytes("log.cbr", std::string("START-OF-LOG: 3.0\r\n") + kQso + "\r\n");
    TempFolder elsewhere;  // the current directory is now another folder
    dialogs_->fileAnswers = {QString::fromStdString(folder / "log.cbr")};
    Click("Button1");
    // Like the Windows dialog, choosing a file makes its folder the current directory.
    QCOMPARE(QDir::currentPath(), QString::fromStdString(folder.Path()));
    QTest::keyClicks(Edit("Edit2"), "kr");
    Click("Button3");
    QCOMPARE(dialogs_->messages.size(), size_t(1));
    QCOMPARE(dialogs_->messages[0].kind, MessageKind::mkInformation);
    QCOMPARE(dialogs_->messages[0].caption, QString("Komunikat"));
    QCOMPARE(dialogs_->messages[0].text, QString("All sent control groups changed!"));
    const std::string rewritten = ReadBytes(folder / "log.cbr");
    QVERIFY(rewritten.find("QSO: 14000 CW 2003-01-01 0000 N0CALL 599 KR N1CALL 599 002\r\n") !=
            std::string::npos);
    QVERIFY(!testing_support::Exists(folder / "temp.txt"));
  }

  void shouldReportAFailedRewriteAndStayUsable() {
    TempFolder folder;
    dialogs_->fileAnswers = {QString::fromStdString(folder / "missing.cbr")};
    Click("Button1");
    Click("Button3");
    QCOMPARE(dialogs_->messages.size(), size_t(1));
    QCOMPARE(dialogs_->messages[0].kind, MessageKind::mkError);
    QCOMPARE(dialogs_->messages[0].caption, QString("Quillbeck"));
    // The rewrite reports a missing log as 104, the code LineFile gives for reading a file that is
    // not open, although its OpenRead gives 2 for a missing file.
    QCOMPARE(dialogs_->messages[0].text, QString("I/O error 104."));

    // A read-only log: the rewrite stops before the log is touched.
    WriteBytes("log.cbr", kQso);
    ::chmod("log.cbr", 0444);
    dialogs_->fileAnswers = {QString::fromStdString(folder / "log.cbr")};
    Click("Button1");
    {
      // The mode bits do not hold root back, so the click is made as another user. The block ends
      // that before the checks and before the later, successful Change.
      EffectiveUser nobody(folder.Path());
      Click("Button3");
    }
    QCOMPARE(dialogs_->messages.size(), size_t(2));
    QCOMPARE(dialogs_->messages[1].text, QString("File access denied."));
    QCOMPARE(ReadBytes("log.cbr"), std::string(kQso));

    // Afterwards the window is as it was and Change works again.
    QCOMPARE(form_->Edit1->Hint(), QString::fromStdString(folder / "log.cbr"));
    ::chmod("log.cbr", 0644);
    ::unlink("temp.txt");
    // The source is still chosen, so no second Browse is needed; the log can be written again and
    // no temp.txt is in the way.
    Click("Button3");
    QCOMPARE(dialogs_->messages.size(), size_t(3));
    QCOMPARE(dialogs_->messages[2].text, QString("All sent control groups changed!"));
  }

  void shouldEndTheEventLoopOnExitAndOnTheCloseBox() {
    // Run does not return until the loop ends, so the click is queued before it and carried out
    // inside it.
    QTimer::singleShot(0, [this] { Click("Button2"); });
    ui::Application().Run();
    QVERIFY(ui::Application().Terminated());
    QTimer::singleShot(0, [this] { form_->Widget()->close(); });
    ui::Application().Run();
    QVERIFY(ui::Application().Terminated());
  }

  void shouldShowTheRealErrorDialogClosedByEnterAndEscape() {
    ui::SetDialogProvider(nullptr);
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
      // A failed check in the lambda leaves only the lambda. seen is set after its last check, so
      // the test itself also fails if one of them did not hold or no dialog came.
      bool seen = false;
      AnswerNextModal(
          [&seen](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box);
            QCOMPARE(box->windowTitle(), QString("Error"));
            QCOMPARE(box->text(), QString("No Source File!"));
            QCOMPARE(box->icon(), QMessageBox::Critical);
            QCOMPARE(box->buttons().size(), qsizetype(1));
            seen = true;
          },
          key);
      Click("Button3");
      QVERIFY(seen);
    }
  }

  void shouldDriveTheRealFileDialog() {
    TempFolder folder;
    WriteBytes("lower.cbr", "x");
    WriteBytes("notes.txt", "x");
    ui::SetDialogProvider(nullptr);
    bool seen = false;
    AnswerNextModal(
        [&seen](QWidget* modal) {
          auto* dialog = qobject_cast<QFileDialog*>(modal);
          QVERIFY(dialog);
          // The "*.*" of the Windows filter is turned into "*", since on Unix a file name need not
          // have a dot.
          QCOMPARE(dialog->nameFilters(), QStringList({"CBR Files (*.CBR)", "All Files (*)"}));
          QCOMPARE(dialog->selectedNameFilter(), QString("CBR Files (*.CBR)"));
          // "*.CBR" lists "lower.cbr" on a case-sensitive file system too.
          auto* list = dialog->findChild<QListView*>("listView");
          // listView and fileNameEdit are names inside Qt's own dialog; a desktop's native one has
          // no such children.
          QVERIFY(list);
          auto names = [list] {
            QStringList shown;
            const QModelIndex root = list->rootIndex();
            for (int row = 0; row < list->model()->rowCount(root); ++row) {
              shown << list->model()->index(row, 0, root).data().toString();
            }
            return shown;
          };
          // The folder is read in the background, so the list is asked again until it has filled;
          // notes.txt must stay out of it.
          QTRY_COMPARE(names(), QStringList({"lower.cbr"}));
          // A typed name of a file that does not exist is accepted.
          auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
          QVERIFY(name);
          name->setText("new-log.cbr");
          seen = true;
        },
        Qt::Key_Return);
    Click("Button1");
    QVERIFY(seen);
    QCOMPARE(form_->Edit1->Hint(), QString::fromStdString(folder / "new-log.cbr"));
  }
};

class ShellTest : public QObject {
  Q_OBJECT

 private slots:
  void shouldAddAFullStopByTheLastCharacter_data() {
    // The rows split at the full stop's place in ASCII: a last character above it (letter, digit,
    // colon, question mark) gets a stop, and the stop itself or one below it (blank, exclamation
    // mark, closing parenthesis) does not. An empty message stays empty.
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << "File not found"
                            << "File not found.";
    QTest::newRow("digit") << "I/O error 104"
                           << "I/O error 104.";
    QTest::newRow("colon") << "Failed:"
                           << "Failed:.";
    QTest::newRow("question") << "Why?"
                              << "Why?.";
    QTest::newRow("fullStop") << "Done."
                              << "Done.";
    QTest::newRow("bang") << "Done!"
                          << "Done!";
    QTest::newRow("blank") << "Done "
                           << "Done ";
    QTest::newRow("parenthesis") << "(x)"
                                 << "(x)";
    QTest::newRow("empty") << ""
                           << "";
  }

  void shouldAddAFullStopByTheLastCharacter() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(QString::fromStdString(ui::FailureReportText(message.toStdString())), shown);
    // The two bytes are one letter in UTF-8. The last, \xBC, is negative where char is signed, and
    // compared that way it would fall below the full stop and get none.
    QCOMPARE(ui::FailureReportText("\xC5\xBC"), std::string("\xC5\xBC."));
  }

  void shouldReportAFailureOfAHandlerAndGoOn() {
    FakeDialogs dialogs;
    ui::SetDialogProvider(&dialogs);
    ui::Application().SetTitle("Quillbeck");
    bool after = false;
    // If the exception came out of Dispatch, the lines after it would not run.
    ui::Dispatch([](ui::TObject*) { throw logconv::EInOutError(2); }, nullptr);
    after = true;
    QVERIFY(after);
    QCOMPARE(dialogs.messages.size(), size_t(1));
    QCOMPARE(dialogs.messages[0].caption, QString("Quillbeck"));
    QCOMPARE(dialogs.messages[0].text, QString("File not found."));
    // The fake is local to this test, so it must be unset before it goes out of scope.
    ui::SetDialogProvider(nullptr);
  }

  void shouldShowTheRealFailureReport() {
    ui::Application().SetTitle("Quillbeck");
    bool seen = false;
    AnswerNextModal(
        [&seen](QWidget* modal) {
          auto* box = qobject_cast<QMessageBox*>(modal);
          QVERIFY(box);
          QCOMPARE(box->windowTitle(), QString("Quillbeck"));
          QCOMPARE(box->text(), QString("I/O error 32."));
          QCOMPARE(box->icon(), QMessageBox::Critical);
          seen = true;
        },
        Qt::Key_Return);
    ui::Dispatch([](ui::TObject*) { throw logconv::EInOutError(32); }, nullptr);
    QVERIFY(seen);
  }

  void shouldRunTheProgramAndEndWithZero() {
    FakeDialogs dialogs;
    ui::SetDialogProvider(&dialogs);
    int argc = 1;
    char name[] = "Quillbeck";
    char* argv[] = {name, nullptr};
    // RunQuillbeck blocks until the program ends, so the click on Exit is scheduled first. The
    // window is searched for among the top-level widgets because it is made inside RunQuillbeck,
    // which returns only the exit code.
    QTimer::singleShot(50, [] {
      for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == "Form1" && top->isVisible()) {
          QCOMPARE(top->windowTitle(), QString("Quillbeck"));
          QVERIFY(!top->windowIcon().isNull());
          QTest::mouseClick(top->findChild<QPushButton*>("Button2"), Qt::LeftButton);
        }
      }
    });
    QCOMPARE(ui::RunQuillbeck(argc, argv), 0);
    QCOMPARE(ui::Application().Title(), QString("Quillbeck"));
    ui::SetDialogProvider(nullptr);
  }

  void shouldReportAWindowThatCannotBeCreatedAndEndWithOne() {
    FakeDialogs dialogs;
    ui::SetDialogProvider(&dialogs);
    int argc = 1;
    char name[] = "Quillbeck";
    char* argv[] = {name, nullptr};
    // The return type is written out because a lambda that only throws would otherwise return
    // void, which does not fit a factory that makes a window.
    const int code = ui::RunApplication(argc, argv, []() -> std::unique_ptr<ui::TForm> {
      throw logconv::Exception("Out of resources");
    });
    QCOMPARE(code, 1);
    QCOMPARE(dialogs.messages.size(), size_t(1));
    QCOMPARE(dialogs.messages[0].caption, QString("Application Error"));
    QVERIFY(dialogs.messages[0].text.contains("Out of resources"));
    ui::SetDialogProvider(nullptr);
  }
};

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  int failed = 0;
  {
    MainWindowTest window;
    // qExec returns nonzero when tests failed. Joining the results with | keeps the exit code
    // nonzero if either class had a failure, and the second class runs in any case.
    failed |= QTest::qExec(&window, argc, argv);
  }
  {
    ShellTest shell;
    failed |= QTest::qExec(&shell, argc, argv);
  }
  return failed;
}

#include "MainWindowTest.moc"
