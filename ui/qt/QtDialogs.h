// The file-open dialog and the message boxes on Qt.
#pragma once

#include <QString>
#include <QStringList>

namespace ui {

// Qt name filters for a filter of the "Label|pattern|..." form. Patterns match regardless of
// case, and "*.*" lists every file as it does on Windows.
QStringList NameFiltersFor(const QString& filter);

}  // namespace ui
