// Qt backend: the file-open dialog and the message boxes. Only Qt code and the toolkit
// interface live in ui/qt/.
#include "ui/qt/QtDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include "ui/qt/QtNative.h"
#include "ui/toolkit/Dialogs.h"

namespace ui {

QStringList NameFiltersFor(const QString& filter) {
  const QStringList parts = filter.split('|');
  QStringList filters;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString label = parts[i];
    QString patterns = parts[i + 1];
    patterns.replace(';', ' ');
    if (patterns == "*.*") patterns = "*";
    // Qt reads the patterns from the last parentheses; a label that already shows them, as
    // "CBR Files (*.CBR)" does, is used as it stands.
    filters << (label.contains('(' + parts[i + 1] + ')') ? label : label + " (" + patterns + ")");
  }
  return filters;
}

namespace {

// While it lives a dialog is up; afterwards the window it came from is active again and the
// control that had the keyboard's focus has it again, whether or not the desktop's window
// manager gives it back.
class FocusKeeper {
 public:
  FocusKeeper() : focus_(QApplication::focusWidget()) {}
  ~FocusKeeper() {
    if (!focus_) return;
    focus_->window()->activateWindow();
    focus_->setFocus(Qt::OtherFocusReason);
  }
  FocusKeeper(const FocusKeeper&) = delete;
  FocusKeeper& operator=(const FocusKeeper&) = delete;

 private:
  QPointer<QWidget> focus_;
};

class QtDialogProvider final : public DialogProvider {
 public:
  std::optional<logconv::Text> ChooseFile(const logconv::Text& filter, int filterIndex,
                                          const logconv::Text& proposed) override {
    QFileDialog dialog(QApplication::activeWindow());
    // Qt's own dialog on every platform, so that it behaves alike everywhere and tests can
    // drive it.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Without QDir::CaseSensitive the patterns match regardless of case, so "*.CBR" lists
    // "log.cbr" too on a case-sensitive file system.
    dialog.setFilter(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::AllDirs);
    const QStringList filters = NameFiltersFor(ToQt(filter));
    dialog.setNameFilters(filters);
    if (filterIndex >= 1 && filterIndex <= filters.size()) {
      dialog.selectNameFilter(filters[filterIndex - 1]);
    }
    if (!proposed.empty()) dialog.selectFile(PathToQt(proposed));
    const FocusKeeper keeper;
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
      return std::nullopt;
    }
    const QFileInfo chosen(dialog.selectedFiles().first());
    return PathFromQt(QDir::toNativeSeparators(chosen.absoluteFilePath()));
  }

  void ShowMessage(MessageKind kind, const logconv::Text& caption,
                   const logconv::Text& text) override {
    // A box shown while a button holds the mouse would get no clicks.
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
    QMessageBox box(kind == MessageKind::mkError ? QMessageBox::Critical : QMessageBox::Information,
                    ToQt(caption), ToQt(text), QMessageBox::Ok, QApplication::activeWindow());
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    const FocusKeeper keeper;
    box.exec();
  }
};

}  // namespace

DialogProvider& NativeDialogs() {
  static QtDialogProvider qt;
  return qt;
}

}  // namespace ui
