/*
 * Builds complete theme data from a preset and an accent colour and checks the colours and
 * elevations derived from them. The tests cover the text colour placed on an accent, the
 * replacement of a neutral accent on a light preset, and the values that depend on whether a
 * preset is dark. Each theme is built afresh as a value, so the tests need no fonts and no applied
 * theme.
 */
#include "app/ui/theme/theme_data.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

ThemeData themeOf(const char* presetId, QRgb accent) {
  return buildThemeData({presetPalette(std::string(presetId), true), QColor::fromRgba(accent)});
}

TEST(ThemeDataTest, OnAccentFollowsTheAccentsLuminance) {
  // The bright yellow and the light grey get near-black text, and the darker violet gets white.
  const struct {
    QRgb accent;
    QRgb onAccent;
  } cases[] = {{0xFFFACC15, 0xFF111111}, {0xFF8B5CF6, 0xFFFFFFFF}, {0xFFD4D4D4, 0xFF111111}};
  for (const auto& c : cases) {
    const ThemeData t = themeOf("dunkel", c.accent);
    EXPECT_EQ(t.onAccent.rgba(), c.onAccent);
    EXPECT_EQ(t.elevatedButton.foreground.rgba(), c.onAccent);
    EXPECT_EQ(t.elevatedButton.text.color.rgba(), c.onAccent);
    EXPECT_EQ(t.colorScheme.onPrimary.rgba(), c.onAccent);
  }
}

TEST(ThemeDataTest, NeutralAccentOnLightShowsDarkGreyEverywhere) {
  const ThemeData t = themeOf("hell", 0xFFD4D4D4);
  // The light grey accent would hardly show on a light page, so a dark grey replaces it in every
  // role listed here. The text on it turns white as a result, while the same accent on the dark
  // preset above keeps 0xFF111111.
  const QRgb shown = 0xFF4D4D4D;
  for (const QColor& c : {t.accent, t.colorScheme.primary, t.elevatedButton.background, t.textButton.foreground,
                          t.slider.activeTrack, t.slider.thumb, t.textSelection.cursor, t.textSelection.handle,
                          t.input.focusedBorder.color, t.checkBox.fill.selected, t.radio.selected,
                          t.switchTheme.track.selected, t.progressIndicator}) {
    EXPECT_EQ(c.rgba(), shown);
  }
  // 0.3 * 255 is 76.5, which rounds up to 77; for the overlay below, 0.12 * 255 is 30.6, giving
  // 31.
  EXPECT_EQ(t.textSelection.selection.rgba(), qRgba(0x4D, 0x4D, 0x4D, 77));  // alpha 0.3
  EXPECT_EQ(t.slider.overlay.rgba(), qRgba(0x4D, 0x4D, 0x4D, 31));           // alpha 0.12
  EXPECT_EQ(t.onAccent.rgba(), 0xFFFFFFFF);
}

TEST(ThemeDataTest, DarkPresetsFloatWithoutElevationAndLightOnesLift) {
  for (const ThemePreset& preset : builtInPresets()) {
    const ThemeData t = buildThemeData({preset, QColor::fromRgba(kDefaultAccent)});
    SCOPED_TRACE(preset.id.toStdString());
    EXPECT_EQ(t.dialog.elevation, preset.isDark ? 0 : 12);
    EXPECT_EQ(t.menu.elevation, preset.isDark ? 0 : 8);
    EXPECT_EQ(t.popupMenu.elevation, preset.isDark ? 0 : 8);
    EXPECT_EQ(t.dropDownMenu.elevation, preset.isDark ? 0 : 8);
    // Light presets draw the check mark and the secondary's text white, dark ones in their own colours.
    EXPECT_EQ(t.checkBox.checkColor.rgba(), preset.isDark ? preset.page.rgba() : 0xFFFFFFFF);
    EXPECT_EQ(t.colorScheme.onSecondary.rgba(), preset.isDark ? preset.text.rgba() : 0xFFFFFFFF);
    EXPECT_EQ(t.colorScheme.onError.rgba(), preset.isDark ? 0xFF000000 : 0xFFFFFFFF);
    EXPECT_EQ(t.tooltip.background.rgba(), preset.isDark ? 0xFF3B3B3B : 0xFF1C1C1C);
  }
}

}  // namespace
}  // namespace velmora
