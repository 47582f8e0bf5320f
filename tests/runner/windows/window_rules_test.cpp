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

TEST(TitleBarModeTest, ZeroAsksForDarkAndAMissingValueChangesNothing) {
  EXPECT_EQ(titleBarModeFor(0u), TitleBarMode::dark);
  EXPECT_EQ(titleBarModeFor(1u), TitleBarMode::light);
  EXPECT_EQ(titleBarModeFor(2u), TitleBarMode::light);
  EXPECT_EQ(titleBarModeFor(std::nullopt), TitleBarMode::unchanged);
}

}  // namespace
}  // namespace velmora::runner
