#pragma once

#include <QColor>

#include <array>
#include <cstdint>

#include "app/theme/theme_palette.h"

namespace velmora {

class Label;

// The six label colours; the first follows the theme's accent.
std::array<QColor, 6> labelColors(const ThemePalette& palette);

// A label's explicit colour value (0 and above, read by colorForIndex) wins; otherwise the
// labelColors entry of its colorIndex modulo 6, taken as non-negative.
QColor labelColor(const ThemePalette& palette, const Label& label);

// ARGB with alpha in the top byte, the form the label form keeps colours in.
std::int64_t colorToArgb(const QColor& color);

}  // namespace velmora
