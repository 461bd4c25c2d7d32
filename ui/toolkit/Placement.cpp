// Where a window goes on a screen.
#include "ui/toolkit/Placement.h"

#include <algorithm>

namespace ui {

ScreenRect KeptOnArea(const ScreenRect& frame, const ScreenRect& area) {
  ScreenRect kept = frame;
  kept.left = std::min(frame.left, area.left + area.width - frame.width);
  kept.top = std::min(frame.top, area.top + area.height - frame.height);
  kept.left = std::max(kept.left, area.left);
  kept.top = std::max(kept.top, area.top);
  return kept;
}

}  // namespace ui
