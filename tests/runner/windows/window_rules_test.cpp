// The runner's plain decisions: window geometry for a DPI and the title-bar mode.
#include <gtest/gtest.h>

#include <optional>

#include "runner/windows/title_bar_theme.h"
#include "runner/windows/window_geometry.h"

namespace velmora::runner {
namespace {

TEST(WindowGeometryTest, ScalesOriginAndSizeByDpiAndCutsTowardsZero) {
  struct Case {
    LogicalPoint origin;
    LogicalSize size;
    unsigned dpi;
    PhysicalRect expected;
  };
  const Case cases[] = {
      {{10, 10}, {1280, 720}, 96, {10, 10, 1280, 720}},
      {{10, 10}, {1280, 720}, 120, {12, 12, 1600, 900}},
      {{10, 10}, {1280, 720}, 144, {15, 15, 1920, 1080}},
      // 1.75: 17.5 and 12.25 are cut, not rounded.
      {{10, 7}, {1280, 721}, 168, {17, 12, 2240, 1261}},
      // A monitor left of the main one: towards zero, not down.
      {{-10, -10}, {1280, 720}, 120, {-12, -12, 1600, 900}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(physicalWindowRect(c.origin, c.size, c.dpi), c.expected) << "at " << c.dpi << " DPI";
  }
}

// The window at its scale on screens of the sizes users have, with and without a task bar: what
// fits stays as asked, what does not keeps its 10 px gap on both sides and stays on the screen.
TEST(WindowGeometryTest, TheScaledWindowIsKeptInsideTheAvailableArea) {
  struct Case {
    unsigned dpi;
    PhysicalRect available;
    PhysicalRect expected;
  };
  const Case cases[] = {
      {96, {0, 0, 1920, 1040}, {10, 10, 1280, 720}},
      {120, {0, 0, 1920, 1080}, {12, 12, 1600, 900}},
      // Exactly the screen's size: 15 px would lie off the right and the bottom.
      {144, {0, 0, 1920, 1080}, {15, 15, 1890, 1050}},
      {144, {0, 0, 1920, 1032}, {15, 15, 1890, 1002}},
      {192, {0, 0, 2560, 1440}, {20, 20, 2520, 1400}},
      // A task bar on top and one on the left move the area's origin.
      {96, {0, 40, 1366, 728}, {10, 40, 1280, 720}},
      {96, {60, 0, 1306, 768}, {60, 10, 1280, 720}},
      // Too small to keep the gaps above the smallest size: the whole area.
      {96, {0, 0, 810, 600}, {0, 10, 810, 580}},
      // Smaller than the smallest size: the area, never more.
      {96, {0, 0, 640, 480}, {0, 0, 640, 480}},
      // A monitor left of the main one.
      {96, {-1280, 0, 1280, 1024}, {-1280, 10, 1280, 720}},
  };
  for (const Case& c : cases) {
    const PhysicalRect wanted = physicalWindowRect({10, 10}, {1280, 720}, c.dpi);
    const PhysicalRect fitted = fitWindowRect(wanted, c.available, physicalMinimumSize(c.dpi));
    EXPECT_EQ(fitted, c.expected) << "at " << c.dpi << " DPI in " << c.available.width << "x" << c.available.height;
    EXPECT_GE(fitted.x, c.available.x);
    EXPECT_GE(fitted.y, c.available.y);
    EXPECT_LE(fitted.x + fitted.width, c.available.x + c.available.width);
    EXPECT_LE(fitted.y + fitted.height, c.available.y + c.available.height);
  }
  EXPECT_EQ(physicalMinimumSize(96).width, 800);
  EXPECT_EQ(physicalMinimumSize(144).height, 750);
}

TEST(TitleBarModeTest, ZeroAsksForDarkAndAMissingValueChangesNothing) {
  EXPECT_EQ(titleBarModeFor(0u), TitleBarMode::dark);
  EXPECT_EQ(titleBarModeFor(1u), TitleBarMode::light);
  EXPECT_EQ(titleBarModeFor(2u), TitleBarMode::light);
  EXPECT_EQ(titleBarModeFor(std::nullopt), TitleBarMode::unchanged);
}

}  // namespace
}  // namespace velmora::runner
