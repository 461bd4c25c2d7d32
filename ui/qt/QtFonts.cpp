// Qt backend: the window's fonts, mapped onto families the host has. Only Qt code and the
// toolkit interface live in ui/qt/.
#include "ui/qt/QtFonts.h"

#include <QFontDatabase>

#include "ui/qt/QtNative.h"

namespace ui {

QString FirstInstalledFamily(const QStringList& families) {
  const QStringList installed = QFontDatabase::families();
  for (const QString& family : families) {
    if (installed.contains(family, Qt::CaseInsensitive)) return family;
  }
  return families.isEmpty() ? QString() : families.last();
}

namespace {
// Families with the metrics of Arial and MS Sans Serif come first: the window's controls were
// sized for them, and wider faces such as DejaVu Sans cut "serial number" short.
const QStringList kNarrowSans = {"MS Sans Serif", "Microsoft Sans Serif",
                                 "Arial",         "Liberation Sans",
                                 "Arimo",         "Helvetica",
                                 "Nimbus Sans",   "Liberation Sans Narrow",
                                 "DejaVu Sans"};

// The designed family and, after it, the narrow faces that may stand in for it.
QStringList CandidatesFor(const QString& family) {
  const auto at = kNarrowSans.indexOf(family);
  if (at >= 0) return kNarrowSans.mid(at);
  return QStringList{family} + kNarrowSans;
}
}  // namespace

QFont QtFont(const TFont& font) {
  QFont qt(FirstInstalledFamily(CandidatesFor(ToQt(font.Name))));
  if (font.Height != 0) qt.setPixelSize(font.Height < 0 ? -font.Height : font.Height);
  qt.setStyleHint(QFont::SansSerif);
  qt.setItalic(font.Italic);
  return qt;
}

}  // namespace ui
