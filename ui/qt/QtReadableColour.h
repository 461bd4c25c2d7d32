// Colours that text can be read in: how far apart two colours stand, and a designed colour
// kept readable on whatever background the desktop gives the window.
#pragma once

#include <QColor>

namespace ui {

// The contrast ratio of two colours, 1 : 1 to 21 : 1, as the readability guidelines for the
// web reckon it.
double ContrastRatio(const QColor& a, const QColor& b);

// The colour as designed where it can be read on the window's background (4.5 : 1, what text
// of this size needs); on a dark desktop the same hue, lightened just enough.
QColor Readable(const QColor& designed, const QColor& background);

}  // namespace ui
