// The error dialog and the information box, as the window shows them.
#pragma once

#include <string>

#include "logconv/Text.h"

namespace ui {

// The error dialog: caption "Error", error icon, one OK; the text is shown as passed.
void ShowErrorDialog(const logconv::Text& text);

// The information box with the caller's caption; the text is shown as passed.
void ShowInformationBox(const logconv::Text& text, const logconv::Text& caption);

// The message as the failure report shows it: a full stop is added when the last character
// sorts after '.', so "File not found" becomes "File not found." and "Done!" stays.
std::string FailureReportText(std::string message);

}  // namespace ui
