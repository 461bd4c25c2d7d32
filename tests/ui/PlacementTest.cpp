// Where the window goes on screens of several sizes: at its designed place where there is
// room, else moved just enough, and never off the screen's available area.
#include <gtest/gtest.h>

#include "tests/support/RowName.h"
#include "ui/toolkit/Placement.h"

using ui::ScreenRect;

namespace {

struct PlacementRow {
  const char* name;
  ScreenRect area;
  ScreenRect kept;
};

void PrintTo(const PlacementRow& row, std::ostream* os) {
  *os << row.name;
}

// The window's frame at its designed place, 290, 160, at a scale of 2.
constexpr ScreenRect kFrame{290, 160, 900, 560};

class Placement : public testing::TestWithParam<PlacementRow> {};

TEST_P(Placement, shouldLieWhollyOnTheAvailableArea) {
  const PlacementRow& row = GetParam();
  const ScreenRect kept = ui::KeptOnArea(kFrame, row.area);
  EXPECT_EQ(kept.left, row.kept.left);
  EXPECT_EQ(kept.top, row.kept.top);
  EXPECT_EQ(kept.width, kFrame.width);
  EXPECT_EQ(kept.height, kFrame.height);
  if (kFrame.width <= row.area.width && kFrame.height <= row.area.height) {
    EXPECT_GE(kept.left, row.area.left);
    EXPECT_GE(kept.top, row.area.top);
    EXPECT_LE(kept.left + kept.width, row.area.left + row.area.width);
    EXPECT_LE(kept.top + kept.height, row.area.top + row.area.height);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, Placement,
    testing::Values(
        PlacementRow{"roomAtTheDesignedPlace", {0, 0, 1920, 1080}, {290, 160, 0, 0}},
        PlacementRow{"narrowerThanTheWindowThere", {0, 0, 1024, 1080}, {124, 160, 0, 0}},
        PlacementRow{"lowerThanTheWindowThere", {0, 0, 1920, 600}, {290, 40, 0, 0}},
        PlacementRow{"both", {0, 0, 1000, 650}, {100, 90, 0, 0}},
        PlacementRow{"aPanelAtTheTop", {0, 200, 1920, 880}, {290, 200, 0, 0}},
        PlacementRow{"aSecondScreenOnTheRight", {1920, 0, 1280, 800}, {1920, 160, 0, 0}},
        PlacementRow{"aScreenAboveOnTheLeft", {-1280, -800, 1280, 800}, {-900, -560, 0, 0}},
        PlacementRow{"smallerThanTheWindow", {0, 0, 800, 480}, {0, 0, 0, 0}}),
    testing_support::RowName());

}  // namespace
