// The fonts of the main window, mapped onto families the host has.
#pragma once

#include <QFont>
#include <QString>

namespace ui {

// The first of families that the host's font database holds, or the last one given.
QString FirstInstalledFamily(const QStringList& families);

// The form's font: "MS Sans Serif", 11 pixels high, on a host that lacks it a sans-serif of
// the same narrow metrics, so that every caption fits its control at 96 dpi.
QFont FormFont();

// Label1's font: "Arial", 8 pixels high, italic.
QFont VersionLabelFont();

}  // namespace ui
