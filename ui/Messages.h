// The three ways the program speaks to the user.
#pragma once

#include <QString>
#include <exception>
#include <string>

namespace ui {

// The error dialog: caption "Error", error icon, one OK; the text is shown as passed.
void ShowErrorDialog(const QString& text);

// The information box with the caller's caption; the text is shown as passed.
void ShowInformationBox(const QString& text, const QString& caption);

// The report of a failure that escaped an event handler, captioned with the application's
// title. Called by the event dispatch, never by a handler.
void ReportFailure(const std::exception& failure);

// The message as the failure report shows it: a full stop is added when the last character
// sorts after '.', so "File not found" becomes "File not found." and "Done!" stays.
std::string FailureReportText(std::string message);

}  // namespace ui
