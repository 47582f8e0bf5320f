/*
 * Checks the colour conversions by table and by round trip: hex text to colour, colour to hex
 * text, and colour to HSV and back. Parsing answers with an empty optional when the text isn't a
 * colour, while formatting drops the alpha.
 */
#include "app/ui/widgets/color_hex.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// Surrounding blanks, letter case and a single leading # don't matter. With eight digits the alpha
// comes first: 80FF0000 is half-transparent red.
TEST(ColorValuesTest, HexParsingAcceptsThreeSixAndEightDigits) {
  const struct {
    const char* text;
    std::optional<QRgb> expected;
  } cases[] = {
      {"#abc", 0xFFAABBCC},       {"ABC", 0xFFAABBCC},       {"  aabbcc \t", 0xFFAABBCC},
      {"#F80", 0xFFFF8800},       {"80FF0000", 0x80FF0000},  {"#00000000", 0x00000000},
      {"12345", std::nullopt},    {"#abg", std::nullopt},    {"#", std::nullopt},
      {"", std::nullopt},         {"##abc", std::nullopt},   {"#ab c", std::nullopt},
      {"1234567", std::nullopt},  {"0x123456", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto color = parseHexColor(QString::fromLatin1(c.text));
    ASSERT_EQ(color.has_value(), c.expected.has_value()) << c.text;
    if (color) {
      EXPECT_EQ(color->rgba(), *c.expected) << c.text;
    }
  }
}

TEST(ColorValuesTest, HexTextHasSixUpperCaseDigitsWithoutAlpha) {
  EXPECT_EQ(colorToHex(QColor::fromRgba(0x800A0B0C)), "#0A0B0C");
  EXPECT_EQ(colorToHex(QColor(0xAB, 0xCD, 0xEF)), "#ABCDEF");
}

TEST(ColorValuesTest, HsvRoundTripKeepsEveryColour) {
  // Includes black, white and grey, which have no hue, and one colour with alpha 80, which has to
  // survive too.
  for (QRgb rgba : {0xFF8B5CF6u, 0xFFAABBCCu, 0xFF000000u, 0xFFFFFFFFu, 0xFF808080u, 0x80FF0000u, 0xFF00FF7Fu}) {
    EXPECT_EQ(HsvColor::fromColor(QColor::fromRgba(rgba)).toColor().rgba(), rgba) << std::hex << rgba;
  }
  const HsvColor grey = HsvColor::fromColor(QColor(0x80, 0x80, 0x80));
  EXPECT_EQ(grey.hue, 0);
  EXPECT_EQ(grey.saturation, 0);
  const HsvColor blue = HsvColor::fromColor(QColor(0, 0, 255));
  EXPECT_DOUBLE_EQ(blue.hue, 240);
  // The fields are alpha, hue, saturation and value. Alpha 0.5 is 127.5 of 255 and comes back as
  // 128, hex 80.
  EXPECT_EQ((HsvColor{0.5, 120, 1, 1}.toColor().rgba()), 0x8000FF00u);
}

}  // namespace
}  // namespace velmora
