/*
 * Checks blurImage by measurement: a thin line must spread by sigma while keeping its total alpha,
 * and a flat image must come out unchanged, edges included, in premultiplied ARGB.
 */
#include "app/ui/theme/image_blur.h"

#include <gtest/gtest.h>

#include <QImage>

namespace velmora {
namespace {

// A one-pixel white line blurred across: the profile keeps its mass and spreads by sigma.
TEST(ImageBlurTest, ProfileOfALineHasTheGaussiansSpread) {
  for (qreal sigma : {2.0, 7.0}) {
    QImage image(201, 3, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    for (int y = 0; y < 3; ++y) image.setPixel(100, y, 0xFFFFFFFF);
    blurImage(image, sigma);
    double mass = 0;
    double variance = 0;
    for (int x = 0; x < image.width(); ++x) {
      const double a = qAlpha(image.pixel(x, 1));
      mass += a;
      // Squared distance from the line at x = 100, weighted by alpha; divided by the mass, its
      // root is the measured sigma.
      variance += a * (x - 100) * (x - 100);
    }
    variance /= mass;
    EXPECT_NEAR(mass, 255, 255 * 0.1) << sigma;
    EXPECT_NEAR(std::sqrt(variance), sigma, sigma * 0.15) << sigma;
    // Four sigmas out nothing may remain: pixel 92 for sigma 2, pixel 72 for sigma 7.
    EXPECT_EQ(qAlpha(image.pixel(100 - static_cast<int>(sigma * 4), 1)), 0);
  }
}

TEST(ImageBlurTest, UniformImageStaysUniformUpToItsEdges) {
  QImage image(40, 30, QImage::Format_RGB32);
  image.fill(QColor(0x20, 0x40, 0x60));
  blurImage(image, 7);
  EXPECT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied);
  for (QPoint p : {QPoint(0, 0), QPoint(39, 29), QPoint(20, 15)}) {
    EXPECT_EQ(image.pixel(p), qRgb(0x20, 0x40, 0x60));
  }
}

}  // namespace
}  // namespace velmora
