// Where a window goes on a screen: the rule that keeps every control within reach.
#pragma once

namespace ui {

// A rectangle of the screen, in its pixels.
struct ScreenRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool operator==(const ScreenRect&) const = default;
};

// The frame moved just enough to lie wholly on area (a screen's available area, which may
// begin anywhere on a desktop of several screens); a frame larger than the area keeps its top
// left corner on it, so that the title bar can always be reached.
ScreenRect KeptOnArea(const ScreenRect& frame, const ScreenRect& area);

}  // namespace ui
