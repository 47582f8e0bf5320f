/*
 * Builds colour functions that read one preset field on each call or return a fixed colour.
 */
#include "app/ui/widgets/palette_color.h"

namespace velmora {

PaletteColor slotColor(QColor ThemePreset::*slot) {
  return [slot](const ThemePalette& palette) { return palette.preset.*slot; };
}

PaletteColor fixedColor(QColor color) {
  return [color](const ThemePalette&) { return color; };
}

}  // namespace velmora
