// Qt backend: the file-open dialog's filters, for the backend's own files and its tests.
#pragma once

#include <QString>
#include <QStringList>

namespace ui {

// Qt name filters for a filter of the "Label|pattern|..." form. Patterns match regardless of
// case, and "*.*" lists every file as it does on Windows.
QStringList NameFiltersFor(const QString& filter);

}  // namespace ui
