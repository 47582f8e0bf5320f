/*
 * Combines a preset with the user's accent colour and derives the colours shown from that pair.
 * The stored accent stays as chosen; onAccentColor and accentOverlay go through
 * resolveAccentColor, so both follow its replacement on light presets.
 */
#include "app/theme/theme_palette.h"

#include "app/theme/color_rules.h"

#include <cmath>

namespace velmora {

ThemePalette defaultPalette() {
  return {builtInPresets().front(), QColor::fromRgba(kDefaultAccent)};
}

ThemePalette paletteForSettings(const std::optional<std::string>& themeId,
                                const std::optional<std::string>& customColors, bool isDark,
                                std::int64_t accentColor) {
  std::optional<ThemePreset> preset;
  if (themeId && *themeId == kCustomPresetId) preset = parseCustomPalette(customColors);
  // Also reached when the custom colours do not parse: no built-in preset has the custom id, so
  // the dark flag decides.
  if (!preset) preset = presetPalette(themeId, isDark);
  return {*preset, colorFromArgb(accentColor)};
}

QColor resolveAccentColor(const ThemePalette& palette) {
  if (palette.accent.rgba() == 0xFFD4D4D4 && !palette.preset.isDark) {
    return QColor::fromRgb(0x4D, 0x4D, 0x4D);
  }
  return palette.accent;
}

QColor onAccentColor(const ThemePalette& palette) {
  return contrastTextColor(resolveAccentColor(palette));
}

QColor accentOverlay(const ThemePalette& palette) {
  QColor overlay = resolveAccentColor(palette);
  overlay.setAlphaF(0.12f);
  return overlay;
}

ThemePalette lerpPalette(const ThemePalette& a, const std::optional<ThemePalette>& b, double t) {
  if (!b) return a;
  // Comparisons with NaN are false, so without isnan a NaN would keep the first preset.
  const bool second = std::isnan(t) || t >= 0.5;
  return {second ? b->preset : a.preset, lerpColor(a.accent, b->accent, t)};
}

}  // namespace velmora
