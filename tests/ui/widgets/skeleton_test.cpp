#include "app/ui/widgets/board_area_skeleton.h"
#include "app/ui/widgets/decorated_box.h"
#include "app/ui/widgets/skeleton_box.h"
#include "app/ui/widgets/startup_skeleton.h"

#include "app/ui/theme/application_theme.h"
#include "tests/ui/theme/theme_test_support.h"
#include "tests/support/screenshot.h"

#include <gtest/gtest.h>

#include <QTest>

#include <algorithm>

namespace velmora {
namespace {

TEST(SkeletonTest, PulseEasesUpAndBackEvery2200Ms) {
  const struct {
    int ms;
    double opacity;
  } cases[] = {{0, 0.45}, {550, 0.675}, {1100, 0.9}, {1650, 0.675}, {2200, 0.45}, {3300, 0.9}};
  for (const auto& c : cases) EXPECT_NEAR(SkeletonBox::opacityAt(c.ms), c.opacity, 1e-3) << c.ms;
  // Ease-in-out: slow at the ends, so a tenth of the way in has moved far less than a tenth.
  EXPECT_LT(SkeletonBox::opacityAt(110) - 0.45, 0.45 * 0.1 / 2);
}

TEST(SkeletonTest, EachBoxPulsesWhileShownOnly) {
  testing::useBundledTheme();
  QWidget parent;
  auto* first = new SkeletonBox(40, 40, 10, &parent);
  auto* second = new SkeletonBox(40, 40, 10, &parent);
  EXPECT_FALSE(first->isPulsing());
  parent.show();
  EXPECT_TRUE(first->isPulsing());
  EXPECT_TRUE(second->isPulsing());
  ASSERT_TRUE(QTest::qWaitFor([&] { return first->opacity() > 0.46; }));
  second->hide();
  EXPECT_FALSE(second->isPulsing());
  EXPECT_TRUE(first->isPulsing());
}

std::vector<SkeletonBox*> boxesIn(QWidget* widget) {
  auto found = widget->findChildren<SkeletonBox*>();
  std::vector<SkeletonBox*> boxes(found.begin(), found.end());
  std::sort(boxes.begin(), boxes.end(), [](SkeletonBox* a, SkeletonBox* b) { return a->y() < b->y(); });
  return boxes;
}

TEST(SkeletonTest, BoardAreaShowsThreeTwoAndTwoCardsInBoundColumns) {
  testing::useBundledTheme();
  BoardAreaSkeleton area(80);
  area.resize(1200, 600);
  area.show();
  auto columns = area.findChildren<DecoratedBox*>();
  ASSERT_EQ(columns.size(), 3);
  std::sort(columns.begin(), columns.end(), [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
  std::vector<std::size_t> cards;
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    DecoratedBox* column = columns[i];
    EXPECT_EQ(column->geometry().topLeft(), QPoint(80 + i * 312, 24));
    EXPECT_EQ(column->width(), 300);
    const auto boxes = boxesIn(column);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes[0]->size(), QSize(90, 12));
    for (std::size_t b = 1; b < boxes.size(); ++b) {
      // Full-width boxes take the width the card gives them: 300 less the border and padding.
      EXPECT_EQ(boxes[b]->size(), QSize(274, 56));
    }
    cards.push_back(boxes.size() - 1);
  }
  EXPECT_EQ(cards, (std::vector<std::size_t>{3, 2, 2}));
  testing::saveScreenshot(area, "board-area-skeleton");
}

TEST(SkeletonTest, StartupOutlineHasTopBarRailAndColumnsAndShadowsOnlyOnLight) {
  for (const char* id : {"dunkel", "hell"}) {
    SCOPED_TRACE(id);
    testing::useBundledTheme(id);
    const ThemePreset& p = paletteOf().preset;
    StartupSkeleton skeleton;
    skeleton.resize(1280, 720);
    skeleton.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&skeleton));
    const QImage image = skeleton.grab().toImage();
    testing::saveScreenshot(skeleton, QStringLiteral("startup-skeleton-%1").arg(id));

    EXPECT_EQ(image.pixel(640, 10), p.surface.rgba());  // top bar
    EXPECT_EQ(image.pixel(640, 51), p.border.rgba());   // its bottom border
    EXPECT_EQ(image.pixel(640, 700), p.page.rgba());
    const QRect rail = skeleton.rail()->boxRect().translated(skeleton.rail()->mapTo(&skeleton, QPoint()));
    EXPECT_EQ(rail.topLeft(), QPoint(12, 52 + 12));
    EXPECT_EQ(rail.width(), 56);
    const QRgb belowRail = image.pixel(rail.center().x(), rail.bottom() + 10);
    if (p.isDark) {
      EXPECT_EQ(belowRail, p.page.rgba());
    } else {
      EXPECT_LT(qGray(belowRail), qGray(p.page.rgba()));
    }
    // Three equal columns, each at most 280 wide, starting 80 from the left.
    auto columns = skeleton.findChildren<BoardColumnSkeleton*>();
    ASSERT_EQ(columns.size(), 3);
    for (BoardColumnSkeleton* column : columns) EXPECT_EQ(column->width(), 280);
    std::sort(columns.begin(), columns.end(), [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
    EXPECT_EQ(columns[0]->x(), 80);
    EXPECT_EQ(columns[1]->x(), 80 + 280 + 16);
  }
}

}  // namespace
}  // namespace velmora
