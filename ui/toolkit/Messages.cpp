// The error dialog and the information box, as the window shows them.
#include "ui/toolkit/Messages.h"

#include "ui/toolkit/Dialogs.h"

namespace ui {

void ShowErrorDialog(const logconv::Text& text) {
  Dialogs().ShowMessage(MessageKind::mkError, "Error", text);
}

void ShowInformationBox(const logconv::Text& text, const logconv::Text& caption) {
  Dialogs().ShowMessage(MessageKind::mkInformation, caption, text);
}

}  // namespace ui
