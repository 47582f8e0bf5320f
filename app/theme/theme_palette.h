#pragma once

#include "app/theme/color_rules.h"
#include "app/theme/theme_preset.h"

#include <QColor>

#include <cstdint>
#include <optional>
#include <string>

namespace velmora {

inline constexpr QRgb kDefaultAccent = 0xFF8B5CF6;

// The active preset together with the user's accent colour.
struct ThemePalette {
  ThemePreset preset;
  QColor accent;

  friend bool operator==(const ThemePalette& a, const ThemePalette& b) {
    return a.preset == b.preset && sameColor(a.accent, b.accent);
  }
};

// Dark with the default accent: the palette before any profile's settings are known.
ThemePalette defaultPalette();

// The palette that the appearance settings select: the custom preset when the theme id is
// "eigenes" and its colours parse, else the built-in preset of the id (falling back by the dark
// flag); the accent is the ARGB value of `accentColor`.
ThemePalette paletteForSettings(const std::optional<std::string>& themeId,
                                const std::optional<std::string>& customColors, bool isDark,
                                std::int64_t accentColor);

// The accent that views show: the neutral #D4D4D4 would vanish on light presets and becomes
// #4D4D4D there.
QColor resolveAccentColor(const ThemePalette& palette);

// Text and icons on the accent: #111111 on a bright accent, else white.
QColor onAccentColor(const ThemePalette& palette);

// The accent at alpha 0.12, the pressed halo of slider thumbs.
QColor accentOverlay(const ThemePalette& palette);

// The blend while the theme animates: presets switch at t = 0.5 (or when t is not a number),
// the accent blends.
ThemePalette lerpPalette(const ThemePalette& a, const std::optional<ThemePalette>& b, double t);

}  // namespace velmora
