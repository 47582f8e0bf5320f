#pragma once

#include <cstdint>

namespace velmora::testing {

// The native scan code that the platform's key events carry for a key, given by its evdev
// code and its Windows set-1 code: X11 keycodes are evdev codes shifted by 8.
inline std::uint32_t nativeCode(std::uint32_t evdev, std::uint32_t windowsSet1) {
#ifdef _WIN32
  (void)evdev;
  return windowsSet1;
#else
  (void)windowsSet1;
  return evdev + 8;
#endif
}

}  // namespace velmora::testing
