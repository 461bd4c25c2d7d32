// The error dialog and the information box, as the window shows them.
#pragma once

#include "logconv/base/Text.h"

namespace ui {

// The error dialog: caption "Error", error icon, one OK; the text is shown as passed.
void ShowErrorDialog(const logconv::Text& text);

// The information box with the caller's caption; the text is shown as passed.
void ShowInformationBox(const logconv::Text& text, const logconv::Text& caption);

}  // namespace ui
