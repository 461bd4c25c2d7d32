// The seam between the window and the modal dialogs: the file-open dialog and message boxes.
#pragma once

#include <QString>
#include <optional>

namespace ui {

enum class MessageKind { mkError, mkInformation };

// What the window asks of the user. The real implementation shows Qt's dialogs; a test puts
// its own in place with SetDialogProvider and answers at once.
class DialogProvider {
 public:
  virtual ~DialogProvider() = default;
  // Runs the file-open dialog on the entries of filter (the "Label|pattern|..." form), opening
  // on the filterIndex-th (from 1) and proposing proposed. The accepted path, or nothing after
  // Cancel. A name of a file that does not exist is accepted.
  virtual std::optional<QString> ChooseFile(const QString& filter, int filterIndex,
                                            const QString& proposed) = 0;
  // Shows a modal box with one OK button and returns when it is closed.
  virtual void ShowMessage(MessageKind kind, const QString& caption, const QString& text) = 0;
};

// Qt's own dialogs, the same on every platform.
class QtDialogProvider final : public DialogProvider {
 public:
  std::optional<QString> ChooseFile(const QString& filter, int filterIndex,
                                    const QString& proposed) override;
  void ShowMessage(MessageKind kind, const QString& caption, const QString& text) override;
};

// The provider in use: Qt's, unless another was set. Setting nullptr goes back to Qt's.
DialogProvider& Dialogs();
void SetDialogProvider(DialogProvider* provider);

// Qt name filters for a filter of the "Label|pattern|..." form. Patterns match regardless of
// case, and "*.*" lists every file as it does on Windows.
QStringList NameFiltersFor(const QString& filter);

}  // namespace ui
