// The main window's title bar follows the system's light or dark app mode.
#pragma once

#include <cstdint>
#include <optional>

#ifdef _WIN32
#include <windows.h>
#endif

namespace velmora::runner {

enum class TitleBarMode { unchanged, dark, light };

// The choice for the "AppsUseLightTheme" value: 0 asks for a dark title bar, any other value for
// a light one, and a value that could not be read leaves the title bar as the system drew it.
TitleBarMode titleBarModeFor(std::optional<std::uint32_t> appsUseLightTheme);

#ifdef _WIN32
// The current user's "AppsUseLightTheme" value, none when it is missing or not a 32-bit number.
std::optional<std::uint32_t> readAppsUseLightTheme();

// Reads the setting and sets the window's immersive dark-mode attribute from it.
void applyTitleBarTheme(HWND window);

// What applyTitleBarTheme uses to set the attribute; tests replace it, since not every system
// can report the attribute back. Returns the previous writer.
using DarkModeWriter = void (*)(HWND window, bool dark);
DarkModeWriter replaceDarkModeWriter(DarkModeWriter writer);
#endif

}  // namespace velmora::runner
