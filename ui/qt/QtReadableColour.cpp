// Colours that text can be read in, on Qt.
#include "ui/qt/QtReadableColour.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// The relative luminance of a colour, as the readability guidelines for the web reckon it.
double Luminance(const QColor& color) {
  const auto channel = [](double value) {
    return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) +
         0.0722 * channel(color.blueF());
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
  const double lighter = std::max(Luminance(a), Luminance(b));
  const double darker = std::min(Luminance(a), Luminance(b));
  return (lighter + 0.05) / (darker + 0.05);
}

QColor Readable(const QColor& designed, const QColor& background) {
  constexpr double kReadable = 4.5;
  QColor shown = designed;
  for (int step = 1; step <= 20 && ContrastRatio(shown, background) < kReadable; ++step) {
    const double toWhite = step / 20.0;
    shown =
        QColor::fromRgbF(static_cast<float>(designed.redF() + (1 - designed.redF()) * toWhite),
                         static_cast<float>(designed.greenF() + (1 - designed.greenF()) * toWhite),
                         static_cast<float>(designed.blueF() + (1 - designed.blueF()) * toWhite));
  }
  return shown;
}

}  // namespace ui
