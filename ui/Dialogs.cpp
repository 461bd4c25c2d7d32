// The file-open dialog and the message boxes, on Qt.
#include "ui/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>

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

std::optional<QString> QtDialogProvider::ChooseFile(const QString& filter, int filterIndex,
                                                    const QString& proposed) {
  QFileDialog dialog(QApplication::activeWindow());
  // Qt's own dialog on every platform, so that it behaves alike everywhere and tests can drive it.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::AnyFile);
  // Without QDir::CaseSensitive the patterns match regardless of case, so "*.CBR" lists
  // "log.cbr" too on a case-sensitive file system.
  dialog.setFilter(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::AllDirs);
  const QStringList filters = NameFiltersFor(filter);
  dialog.setNameFilters(filters);
  if (filterIndex >= 1 && filterIndex <= filters.size()) {
    dialog.selectNameFilter(filters[filterIndex - 1]);
  }
  if (!proposed.isEmpty()) dialog.selectFile(proposed);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().first();
}

void QtDialogProvider::ShowMessage(MessageKind kind, const QString& caption, const QString& text) {
  QMessageBox box(kind == MessageKind::mkError ? QMessageBox::Critical : QMessageBox::Information,
                  caption, text, QMessageBox::Ok, QApplication::activeWindow());
  box.setDefaultButton(QMessageBox::Ok);
  box.setEscapeButton(QMessageBox::Ok);
  box.exec();
}

namespace {
DialogProvider* current = nullptr;
}  // namespace

DialogProvider& Dialogs() {
  static QtDialogProvider qt;
  return current ? *current : qt;
}

void SetDialogProvider(DialogProvider* provider) {
  current = provider;
}

}  // namespace ui
