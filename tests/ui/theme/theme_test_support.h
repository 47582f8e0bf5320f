#pragma once

#include <QString>

namespace velmora::testing {

// Where the build copied the bundled fonts (build/bin/data/assets/fonts).
QString testFontsFolder();

// Loads the bundled fonts from there and applies the theme of `presetId` ("dunkel" when empty)
// with the default accent, as the program does at start.
void useBundledTheme(const char* presetId = "dunkel");

}  // namespace velmora::testing
