// Where the main window goes on the screen: logical pixels scaled by the monitor's DPI.
// Kept free of Win32 types so that the rule can be tested on any platform.
#pragma once

namespace velmora::runner {

struct LogicalPoint {
  int x = 0;
  int y = 0;
};

struct LogicalSize {
  int width = 0;
  int height = 0;
};

struct PhysicalRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  friend bool operator==(const PhysicalRect&, const PhysicalRect&) = default;
};

// The DPI at which one logical pixel is one physical pixel.
inline constexpr unsigned baseDpi = 96;

// Each value times dpi / 96, cut towards zero.
PhysicalRect physicalWindowRect(LogicalPoint origin, LogicalSize size, unsigned dpi);

// The main window's smallest size, in logical pixels: below it the pages stop laying out.
inline constexpr LogicalSize minimumWindowSize{800, 500};

// The smallest size at the DPI, cut towards zero like the window's rectangle.
LogicalSize physicalMinimumSize(unsigned dpi);

// Where the window goes inside the screen's available area (the monitor without its task bars),
// all in one unit. Along each axis the wanted span is kept when it lies inside the area;
// otherwise it shrinks to the area less the wanted origin's offset on both sides (or to the whole
// area when that would leave less than `minimum`), and moves in so that it ends inside.
PhysicalRect fitWindowRect(PhysicalRect wanted, PhysicalRect available, LogicalSize minimum);

}  // namespace velmora::runner
