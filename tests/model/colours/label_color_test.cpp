/*
 * Checks how a label's two numbers and the theme palette become one colour. A non-negative colour
 * value decides; with a negative one the index picks from six entries, the first of which follows
 * the accent. The last test covers the conversion of a Qt colour to an ARGB number.
 */
#include "app/model/colours/label_color.h"

#include <gtest/gtest.h>

#include "app/data/records/label.h"
#include "app/theme/theme_preset.h"

namespace velmora {
namespace {

Label labelWith(std::int64_t colorIndex, std::int64_t colorValue) {
  return Label(Label::Fields{"l1", "Bug", colorIndex, colorValue, std::nullopt});
}

TEST(LabelColor, ColourValueWinsElseTheEntryOfTheIndex) {
  const ThemePalette palette{presetPalette(std::string("dunkel"), true), QColor::fromRgba(0xFF22C55E)};
  struct Case {
    std::int64_t colorIndex;
    std::int64_t colorValue;
    QRgb expected;
  };
  // The index -7 is 5 modulo 6, so it shares its colour with -1 and 5, and the value 13 is 1
  // modulo 12. A colour value of -2 leaves the choice to the index just as -1 does.
  const Case cases[] = {
      {0, -1, 0xFF22C55E},          // the accent
      {6, -1, 0xFF22C55E},          // modulo 6
      {7, -1, 0xFF3B82F6},          {8, -1, 0xFF10B981},
      {-1, -1, 0xFFEF4444},         // the remainder taken as non-negative
      {-7, -1, 0xFFEF4444},         {5, -2, 0xFFEF4444},
      {3, 0, 0xFF8B5CF6},           // palette entry 0, not the accent
      {0, 13, 0xFF3B82F6},          // palette entries modulo 12
      {0, 0xFF3B82F6, 0xFF3B82F6},  // an ARGB value
  };
  for (const Case& c : cases) {
    EXPECT_EQ(labelColor(palette, labelWith(c.colorIndex, c.colorValue)).rgba(), c.expected)
        << c.colorIndex << " / " << c.colorValue;
  }
}

TEST(LabelColor, FirstEntryFollowsTheAccentAndPreset) {
  const Label label = labelWith(0, -1);
  const ThemePalette dark{presetPalette(std::nullopt, true), QColor::fromRgba(0xFFD4D4D4)};
  const ThemePalette light{presetPalette(std::nullopt, false), QColor::fromRgba(0xFFD4D4D4)};
  EXPECT_EQ(labelColor(dark, label).rgba(), 0xFFD4D4D4);
  // The light palette does not pass this accent on unchanged: each channel becomes 0x4D instead of
  // 0xD4.
  EXPECT_EQ(labelColor(light, label).rgba(), 0xFF4D4D4D);
  EXPECT_EQ(labelColors(light)[0].rgba(), 0xFF4D4D4D);
}

TEST(ColorToArgb, PutsAlphaInTheTopByte) {
  EXPECT_EQ(colorToArgb(QColor::fromRgba(0x803B82F6)), 0x803B82F6);
  // A green of 0.5 comes out as 0x80.
  EXPECT_EQ(colorToArgb(QColor::fromRgbF(1.0f, 0.5f, 0.0f, 1.0f)), 0xFFFF8000);
}

}  // namespace
}  // namespace velmora
