// Qt backend: the window's fonts, mapped onto families the host has; for its own files.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

#include "ui/toolkit/Graphics.h"

namespace ui {

// The first of families that the host's font database holds, or the last one given.
QString FirstInstalledFamily(const QStringList& families);

// The font as designed, or on a host that lacks its family a sans-serif of the same narrow
// metrics, so that every caption fits its control at 96 dpi.
QFont QtFont(const TFont& font);

}  // namespace ui
