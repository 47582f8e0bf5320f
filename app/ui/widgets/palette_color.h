#pragma once

#include <QColor>
#include <functional>

#include "app/theme/theme_palette.h"

namespace velmora {

// A colour taken from the palette each time a view draws, so views follow theme changes.
using PaletteColor = std::function<QColor(const ThemePalette&)>;
PaletteColor slotColor(QColor ThemePreset::*slot);
PaletteColor fixedColor(QColor color);

}  // namespace velmora
