#include "app/theme/color_rules.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace velmora {
namespace {

struct IndexCase {
  std::int64_t value;
  QRgb expected;
};

TEST(ColorRulesTest, ColorForIndexCoversGreyPaletteAndArgb) {
  const IndexCase cases[] = {
      {-1, 0xFF6B7280},
      {-5000, 0xFF6B7280},
      {0, 0xFF8B5CF6},
      {1, 0xFF3B82F6},
      {7, 0xFF8B5CF6},     // entry 7 repeats entry 0
      {11, 0xFF84CC16},
      {12, 0xFF8B5CF6},    // modulo 12
      {999, 0xFFF59E0B},   // 999 % 12 = 3
      {1000, 0x000003E8},  // from 1000 the number is the colour: fully transparent here
      {0xFF112233, 0xFF112233},
      {0x1FF112233, 0xFF112233},  // only the low 32 bits count
  };
  for (const IndexCase& c : cases) {
    EXPECT_EQ(colorForIndex(c.value).rgba(), c.expected) << c.value;
  }
  EXPECT_EQ(colorForIndex(1000).alpha(), 0);
}

TEST(ColorRulesTest, ContrastTextSwitchesAboveLuminanceHalf) {
  const QRgb dark = 0xFF111111;
  const QRgb white = 0xFFFFFFFF;
  const struct {
    QRgb background;
    QRgb expected;
  } cases[] = {
      {0xFFFFFFFF, dark},
      {0xFF000000, white},
      {0xFF8B5CF6, white},
      {0xFFFACC15, dark},
      {0xFFBBBBBB, white},  // luminance 0.497
      {0xFFBCBCBC, dark},   // luminance 0.503
  };
  for (const auto& c : cases) {
    EXPECT_EQ(contrastTextColor(QColor::fromRgba(c.background)).rgba(), c.expected)
        << QColor::fromRgba(c.background).name().toStdString();
  }
  EXPECT_NEAR(relativeLuminance(QColor(0xBB, 0xBB, 0xBB)), 0.497, 0.001);
  EXPECT_NEAR(relativeLuminance(QColor(0xBC, 0xBC, 0xBC)), 0.503, 0.001);
  // The low end of the sRGB curve is linear, not a power.
  EXPECT_NEAR(relativeLuminance(QColor(10, 10, 10)), (10 / 255.0) / 12.92, 1e-6);
}

TEST(ColorRulesTest, LerpExtrapolatesAndClampsEveryComponent) {
  const QColor page(0, 0, 0);
  const QColor card(0xA0, 0x40, 0x20);
  EXPECT_EQ(lerpColor(page, card, 0.5).rgba(), qRgba(0x50, 0x20, 0x10, 255));
  // 1.95 × 0xA0 passes 255 and stops there; the other components keep extrapolating.
  EXPECT_EQ(lerpColor(page, card, 1.95).rgba(), qRgba(255, 0x7D, 0x3E, 255));
  EXPECT_EQ(lerpColor(QColor::fromRgba(0x00FFFFFF), QColor::fromRgba(0xFFFFFFFF), 0.5).alpha(), 128);
}

}  // namespace
}  // namespace velmora
