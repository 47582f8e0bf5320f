/*
 * Checks how a theme id, a custom colour text and a dark flag turn into a palette, and what is
 * then derived from it. A preset comes either from the built-in list or from a computation on
 * page, card and text colours, and a palette pairs that preset with an accent. Accent resolving,
 * shadows and blending all take this pair. The expected colours are literal numbers worked out
 * from the mixing factors, so changing a factor means recomputing its rows here.
 */
#include "app/theme/color_rules.h"
#include "app/ui/theme/decorations.h"
#include "app/theme/theme_palette.h"
#include "app/theme/theme_preset.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace velmora {
namespace {

// fromRgba keeps the alpha byte, which the QColor(QRgb) constructor would ignore; the translucent
// cases depend on it.
QColor argb(QRgb value) { return QColor::fromRgba(value); }

TEST(ThemePresetTest, PresetsByIdFallBackByTheDarkFlag) {
  QStringList ids;
  for (const ThemePreset& p : builtInPresets()) ids << p.id + (p.isBeta ? "*" : "");
  // The order counts as well as the ids: later tests take entry 0 as the dark "dunkel" and entry 3
  // as the light "hell".
  EXPECT_EQ(ids.join(' '), "dunkel mitternacht* nord* hell papier*");

  const struct {
    std::optional<std::string> id;
    bool isDark;
    const char* expected;
  } cases[] = {
      {"nord", false, "nord"},           {"papier", true, "papier"},
      {std::nullopt, true, "dunkel"},    {std::nullopt, false, "hell"},
      {"Dunkel", false, "hell"},         // letter case counts
      {"eigenes", true, "dunkel"},       // the custom id is no built-in preset
      {"", false, "hell"},
  };
  // A known id wins over the flag, so "nord" is returned even with isDark false; the flag only
  // picks the fallback.
  for (const auto& c : cases) {
    EXPECT_EQ(presetPalette(c.id, c.isDark).id, c.expected) << c.id.value_or("(none)");
  }
}

TEST(ThemePresetTest, SettingsSelectPresetCustomColoursAndAccent) {
  const std::string custom = customColorsText(argb(0xFF101010), argb(0xFF303030), argb(0xFFEEEEEE));
  // The text holds the ARGB values as unsigned decimals in argument order: 0xFF101010 is
  // 4278190080 + 1052688 = 4279242768.
  EXPECT_EQ(custom, "4279242768,4281348144,4293848814");

  const struct {
    std::optional<std::string> themeId;
    std::optional<std::string> customColors;
    bool isDark;
    const char* expectedId;
  } cases[] = {
      {"eigenes", custom, false, "eigenes"},
      {"eigenes", " 4279242768 ,4281348144,  4293848814 ", false, "eigenes"},  // blanks parse
      {"eigenes", "4279242768,4281348144", true, "dunkel"},                   // two numbers
      {"eigenes", "4279242768,4281348144,4293848814,1", false, "hell"},        // four numbers
      {"eigenes", "4279242768,dark,4293848814", false, "hell"},               // not a number
      {"eigenes", std::nullopt, true, "dunkel"},
      {"nord", custom, false, "nord"},  // custom colours only count for the custom id
      {std::nullopt, std::nullopt, true, "dunkel"},
  };
  for (const auto& c : cases) {
    const ThemePalette palette = paletteForSettings(c.themeId, c.customColors, c.isDark, 0xFF22D3EE);
    EXPECT_EQ(palette.preset.id, c.expectedId) << c.customColors.value_or("(none)");
    // The accent is independent of the preset choice and survives even when the custom colours are
    // rejected.
    EXPECT_EQ(palette.accent.rgba(), 0xFF22D3EE);
  }
  EXPECT_EQ(defaultPalette().preset.id, "dunkel");
  EXPECT_EQ(defaultPalette().accent.rgba(), 0xFF8B5CF6);
}

TEST(ThemePresetTest, CustomPaletteDerivesDarkSlotsWithExtrapolation) {
  const ThemePreset p = buildCustomPalette(argb(0xFF000000), argb(0xFF202020), argb(0xFFFFFFFF));
  EXPECT_TRUE(p.isDark);
  EXPECT_TRUE(p.isBeta);
  EXPECT_EQ(p.id, "eigenes");
  EXPECT_EQ(p.name, "Custom");
  // Page 0, card 32 and text 255 are greys, so one number traces each mix. The raised slot runs
  // from page past card: 1.71 × 32 = 54.72, rounded to 55 (0x37). The border runs from card to
  // text: 32 + 0.06 × 223 = 45.38, which gives 45 (0x2D). The number beside a row is its factor.
  const struct {
    const char* slot;
    QColor actual;
    QRgb expected;
  } cases[] = {
      {"panel", p.panel, 0xFF0F0F0F},          // 0.46
      {"surface", p.surface, 0xFF282828},      // 1.24
      {"raised", p.raised, 0xFF373737},        // 1.71 (dark factor)
      {"field", p.field, 0xFF060606},          // 0.18
      {"raisedStrong", p.raisedStrong, 0xFF3E3E3E},  // 1.95 (dark factor)
      {"highlight", p.highlight, 0x14FFFFFF},
      {"mid", p.mid, 0xFF595959},              // page → text 0.35
      {"textSecondary", p.textSecondary, 0xFFBDBDBD},  // text → page 0.26
      {"textMuted", p.textMuted, 0xFF878787},  // 0.47
      {"border", p.border, 0xFF2D2D2D},        // card → text 0.06 (dark factor)
      {"borderStrong", p.borderStrong, 0xFF3E3E3E},  // 0.135
      {"grid", p.grid, 0xFF1F1F1F},            // 0.12
      {"focus", p.focus, 0xFFFFFFFF},
  };
  for (const auto& c : cases) EXPECT_EQ(c.actual.rgba(), c.expected) << c.slot;

  // Extrapolation stops at the component's limit.
  const ThemePreset bright = buildCustomPalette(argb(0xFF000000), argb(0xFFC0C0C0), argb(0xFFFFFFFF));
  // 1.95 × 192 = 374.4 on each component, so all three stop at 255.
  EXPECT_EQ(bright.raisedStrong.rgba(), 0xFFFFFFFF);
}

TEST(ThemePresetTest, CustomPaletteWithDarkTextIsLight) {
  const QColor card = argb(0xFFE0E0E0);
  const ThemePreset p = buildCustomPalette(argb(0xFFFFFFFF), card, argb(0xFF000000));
  // No flag is passed in; light or dark follows from the colours, and black text on a white page
  // gives light.
  EXPECT_FALSE(p.isDark);
  // On a light palette the highlight is an opaque mix of card and white, unlike the translucent
  // white of the dark one.
  EXPECT_EQ(p.highlight.rgba(), lerpColor(card, Qt::white, 0.85).rgba());
  // From page 255 to card 224 the factor 0.85 gives 255 - 0.85 × 31 = 228.65, rounded to 229
  // (0xE5).
  EXPECT_EQ(p.raised.rgba(), 0xFFE5E5E5);        // 0.85 (light factor)
  EXPECT_EQ(p.raisedStrong.rgba(), 0xFFE9E9E9);  // 0.7
  // From card 224 towards text 0 the factor 0.235 gives 224 - 52.64 = 171.36, so 171 (0xAB).
  EXPECT_EQ(p.border.rgba(), 0xFFABABAB);        // 0.235
  EXPECT_EQ(p.borderStrong.rgba(), 0xFF959595);  // 0.335
  EXPECT_FALSE(cardShadows({p, argb(kDefaultAccent)}).empty());
}

TEST(ThemePresetTest, NeutralAccentDarkensOnLightPresetsOnly) {
  for (const ThemePreset& preset : builtInPresets()) {
    const QRgb neutral = resolveAccentColor({preset, argb(0xFFD4D4D4)}).rgba();
    EXPECT_EQ(neutral, preset.isDark ? 0xFFD4D4D4 : 0xFF4D4D4D) << preset.id.toStdString();
    // An accent with a hue passes through on light and dark presets alike.
    EXPECT_EQ(resolveAccentColor({preset, argb(0xFF8B5CF6)}).rgba(), 0xFF8B5CF6);
    // Shadows separate surfaces on light presets only.
    EXPECT_EQ(panelShadows({preset, argb(0xFFD4D4D4)}).size(), preset.isDark ? 0u : 2u);
    EXPECT_EQ(cardShadows({preset, argb(0xFFD4D4D4)}).size(), preset.isDark ? 0u : 2u);
  }
  // A translucent neutral is another colour and stays as it is.
  EXPECT_EQ(resolveAccentColor({builtInPresets()[3], argb(0x80D4D4D4)}).rgba(), 0x80D4D4D4);
}

TEST(ThemePresetTest, LerpPaletteSwitchesPresetAtHalfAndBlendsAccent) {
  const ThemePalette dark{builtInPresets()[0], argb(0xFF000000)};
  const ThemePalette light{builtInPresets()[3], argb(0xFF404040)};
  EXPECT_EQ(lerpPalette(dark, light, 0.49).preset.id, "dunkel");
  EXPECT_EQ(lerpPalette(dark, light, 0.5).preset.id, "hell");
  // The accent blends while the preset jumps: halfway between 0x00 and 0x40 is 0x20.
  EXPECT_EQ(lerpPalette(dark, light, 0.5).accent.rgba(), 0xFF202020);
  // NaN is not less than 0.5, so it lands on the second preset, like the values from 0.5 up.
  EXPECT_EQ(lerpPalette(dark, light, std::numeric_limits<double>::quiet_NaN()).preset.id, "hell");
  // Without a second palette the first comes back whole, even past the switching point.
  EXPECT_TRUE(lerpPalette(dark, std::nullopt, 0.9) == dark);
}

}  // namespace
}  // namespace velmora
