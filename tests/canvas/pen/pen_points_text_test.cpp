/*
 * Checks the text form of pen strokes in both directions. Encoding yields the bounding box of the
 * points and a string of fractions of that box; parsing returns the fractions, which are
 * multiplied by the box sides to get the points again. Commas part x from y, so a decimal comma
 * from the locale would make the text unreadable, and the tests run under a German one.
 */
#include "app/canvas/pen/pen_points_text.h"

#include <gtest/gtest.h>

#include <clocale>

#include <QLocale>

#include "app/canvas/painters/pen_geometry.h"

namespace velmora {
namespace {

// The process locale as a German desktop sets it, for one test.
class GermanLocale {
 public:
  GermanLocale() : previous_(QLocale()) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Where the system lacks this locale, the call changes nothing and only the Qt default is
    // German.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
  }
  ~GermanLocale() {
    QLocale::setDefault(previous_);
    // The C locale returns to "C", the one a C program starts in, and not to a saved value.
    std::setlocale(LC_ALL, "C");
  }

 private:
  QLocale previous_;
};

TEST(PenPointsTextTest, ValuesHaveFiveDecimalsWithoutTrailingZerosInEveryLocale) {
  // Must be a named object: a temporary would restore the locale at the end of this statement.
  const GermanLocale german;
  struct Case {
    double value;
    const char* text;
  };
  // Rounding comes before trimming, so 0.000004 becomes 0.00000 and then "0", and a negative zero
  // loses its sign.
  const Case cases[] = {{1.0 / 3, "0.33333"}, {2.0 / 3, "0.66667"}, {0.5, "0.5"}, {1, "1"},     {0, "0"},
                        {0.1, "0.1"},         {0.000004, "0"},      {-0.0, "0"}, {0.99999, "0.99999"}};
  for (const Case& c : cases) EXPECT_EQ(formatPenValue(c.value), c.text) << c.value;
}

TEST(PenPointsTextTest, PointsAreFractionsOfTheirBoxAndReadBackOntoIt) {
  const GermanLocale german;
  struct Case {
    const char* name;
    std::vector<QPointF> points;
    const char* text;
    QRectF box;
  };
  // In the first box 21.5 lies 1.5 of 3 down, hence 0.5. The side of 0.5 is divided by 1 instead,
  // so its far point is written as 0.5, while the box keeps its true size.
  const Case cases[] = {
      {"a box of 3 × 3", {{10, 20}, {13, 21.5}, {11, 23}}, "0,0 1,0.5 0.33333,1", QRectF(10, 20, 3, 3)},
      {"a horizontal stroke has height 0 and every y 0", {{5, 7}, {9, 7}, {25, 7}}, "0,0 0.2,0 1,0", QRectF(5, 7, 20, 0)},
      {"a side below 1 counts as 1", {{0, 0}, {0.5, 0.25}}, "0,0 0.5,0.25", QRectF(0, 0, 0.5, 0.25)},
      {"no points", {}, "", QRectF(0, 0, 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const EncodedPenPoints encoded = encodePenPoints(c.points);
    EXPECT_EQ(encoded.text, c.text);
    EXPECT_EQ(encoded.box, c.box);
  }
  // What a pen node stores reads back to the points it was made of.
  const std::vector<QPointF> stroke{{-40, 12}, {60, 12}, {10, 62.5}};
  const EncodedPenPoints encoded = encodePenPoints(stroke);
  const std::vector<QPointF> read = parsePenPoints(encoded.text);
  ASSERT_EQ(read.size(), 3u);
  for (std::size_t i = 0; i < read.size(); ++i) {
    // penExtent has to give the side that the encoding divided by. Five decimals on a side of 100
    // are off by up to 0.0005, which the tolerance of 1e-3 covers.
    EXPECT_NEAR(encoded.box.x() + read[i].x() * penExtent(encoded.box.width()), stroke[i].x(), 1e-3);
    EXPECT_NEAR(encoded.box.y() + read[i].y() * penExtent(encoded.box.height()), stroke[i].y(), 1e-3);
  }
}

}  // namespace
}  // namespace velmora
