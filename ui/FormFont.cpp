// The fonts of the main window, mapped onto families the host has.
#include "ui/FormFont.h"

#include <QFontDatabase>
#include <QStringList>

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

QFont PixelFont(const QStringList& families, int pixels) {
  QFont font(FirstInstalledFamily(families));
  font.setPixelSize(pixels);
  font.setStyleHint(QFont::SansSerif);
  return font;
}
}  // namespace

QFont FormFont() {
  return PixelFont(kNarrowSans, 11);
}

QFont VersionLabelFont() {
  QFont font = PixelFont(QStringList(kNarrowSans.begin() + 2, kNarrowSans.end()), 8);
  font.setItalic(true);
  return font;
}

}  // namespace ui
