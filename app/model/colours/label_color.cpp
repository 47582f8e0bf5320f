/*
 * Works out a label's colour from its own value or from a six-entry list led by the theme's
 * accent.
 */
#include "app/model/colours/label_color.h"

#include "app/data/records/label.h"
#include "app/theme/color_rules.h"

namespace velmora {

std::array<QColor, 6> labelColors(const ThemePalette& palette) {
  return {resolveAccentColor(palette), QColor::fromRgba(0xFF3B82F6), QColor::fromRgba(0xFF10B981),
          QColor::fromRgba(0xFFF59E0B), QColor::fromRgba(0xFF06B6D4), QColor::fromRgba(0xFFEF4444)};
}

QColor labelColor(const ThemePalette& palette, const Label& label) {
  if (label.colorValue() >= 0) return colorForIndex(label.colorValue());
  // The remainder of a negative index is negative in C++, hence the added 6: -1 gives 5, and 8
  // gives 2.
  const std::int64_t entry = ((label.colorIndex() % 6) + 6) % 6;
  return labelColors(palette)[static_cast<std::size_t>(entry)];
}

std::int64_t colorToArgb(const QColor& color) { return argbOf(color); }

}  // namespace velmora
