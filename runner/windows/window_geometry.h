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

}  // namespace velmora::runner
