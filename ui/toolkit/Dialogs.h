// The seam between the window and the modal dialogs: the file-open dialog and message boxes.
#pragma once

#include <optional>

#include "logconv/base/Text.h"

namespace ui {

enum class MessageKind { mkError, mkInformation };

// What the window asks of the user. Each backend shows its system's dialogs; a test puts its
// own in place with a ScopedDialogProvider and answers at once.
class DialogProvider {
 public:
  virtual ~DialogProvider() = default;
  // Runs the file-open dialog on the entries of filter (the "Label|pattern|..." form),
  // opening on the filterIndex-th (from 1) and proposing proposed. Answers the full path of
  // the accepted file, or nothing after Cancel. A name of a file that does not exist is
  // accepted.
  virtual std::optional<logconv::Text> ChooseFile(const logconv::Text& filter, int filterIndex,
                                                  const logconv::Text& proposed) = 0;
  // Shows a modal box with one OK button and returns when it is closed.
  virtual void ShowMessage(MessageKind kind, const logconv::Text& caption,
                           const logconv::Text& text) = 0;
};

// The backend's own dialogs.
DialogProvider& NativeDialogs();

// The provider in use: the backend's, unless a ScopedDialogProvider put another in place.
DialogProvider& Dialogs();

// Puts another provider in place for its lifetime.
class ScopedDialogProvider {
 public:
  explicit ScopedDialogProvider(DialogProvider& replacement);
  ~ScopedDialogProvider();
  ScopedDialogProvider(const ScopedDialogProvider&) = delete;
  ScopedDialogProvider& operator=(const ScopedDialogProvider&) = delete;

 private:
  DialogProvider* previous_;
};

}  // namespace ui
