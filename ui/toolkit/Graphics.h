// Colours and fonts as the window describes them; each backend maps them onto its own.
#pragma once

#include "logconv/base/Text.h"

namespace ui {

// The few colours the window names: the system's own for faces and text, and one fixed.
enum class TColor { clDefault, clBtnFace, clWindowText, clBlue };

struct TFont {
  // The family as designed; a backend whose system lacks it takes the nearest it has.
  logconv::Text Name;
  // Negative: the height of the characters in pixels at 96 pixels per inch, as designed.
  int Height = 0;
  bool Italic = false;
  TColor Color = TColor::clWindowText;
};

}  // namespace ui
