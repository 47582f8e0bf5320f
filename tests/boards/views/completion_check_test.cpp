/*
 * Tests the round check of a card: the curve of its completion bounce, when that bounce starts,
 * how a press and a click differ, and its colours. Time is never waited for: the tests set an
 * animation's current time or finish the running animations, then read the scale or the painted
 * pixels. The curve is also tested alone, as a function of progress from 0 to 1.
 */
#include "app/boards/views/completion_check.h"

#include <gtest/gtest.h>

#include <QAbstractAnimation>
#include <QApplication>
#include <QEnterEvent>
#include <QImage>
#include <QTest>
#include <QVariantAnimation>

#include "tests/support/finish_animations.h"
#include "tests/ui/theme/theme_test_support.h"

namespace velmora {
namespace {

// Tells the bounce from the check's other animations by its length of 360 ms. The tests use the
// result without a null check, so a new duration has to be changed here too.
QVariantAnimation* bounceOf(CompletionCheck& check) {
  for (QVariantAnimation* animation : check.findChildren<QVariantAnimation*>()) {
    if (animation->duration() == 360) return animation;
  }
  return nullptr;
}

TEST(CompletionBounceTest, PeaksAt126MsAndIsBackAt360) {
  struct Case {
    qreal ms;
    qreal scale;
  };
  const Case cases[] = {{0, 1.0}, {126, 1.35}, {360, 1.0}};
  // The function takes progress, not milliseconds: the peak at 126 ms is 126 / 360 = 0.35.
  for (const Case& c : cases) EXPECT_NEAR(completionBounceScale(c.ms / 360), c.scale, 0.005) << c.ms;
  // Halfway up in time, a straight rise would reach only 1.175. Being above 1.2 shows that the
  // curve climbs fast and slows towards the peak.
  EXPECT_GT(completionBounceScale(63.0 / 360), 1.2);
  // Ease-out-back on the way down overshoots below the resting size before it settles.
  qreal lowest = 2;
  for (int ms = 127; ms < 360; ++ms) lowest = std::min(lowest, completionBounceScale(ms / 360.0));
  EXPECT_LT(lowest, 0.99);
}

TEST(CompletionCheckTest, OnlyGoingFromOpenToCompletedBounces) {
  testing::useBundledTheme();
  CompletionCheck built(true, {});  // a first build already completed
  EXPECT_NE(bounceOf(built)->state(), QAbstractAnimation::Running);
  built.setCompleted(false);  // reopening
  EXPECT_NE(bounceOf(built)->state(), QAbstractAnimation::Running);

  built.setCompleted(true);
  QVariantAnimation* bounce = bounceOf(built);
  ASSERT_EQ(bounce->state(), QAbstractAnimation::Running);
  // Jumps to the peak without waiting. Setting the time to 360 below reaches the end of the
  // animation.
  bounce->setCurrentTime(126);
  EXPECT_NEAR(built.currentScale(), 1.35, 0.005);
  bounce->setCurrentTime(360);
  EXPECT_DOUBLE_EQ(built.currentScale(), 1.0);
}

TEST(CompletionCheckTest, AClickCallsOnTapButAPressDraggedOffCancelsAndShrinksBack) {
  testing::useBundledTheme();
  int taps = 0;
  CompletionCheck check(false, [&] { ++taps; });
  check.show();
  const QPoint centre = check.circleRect().center().toPoint();
  QTest::mouseClick(&check, Qt::LeftButton, {}, centre);
  EXPECT_EQ(taps, 1);

  QTest::mousePress(&check, Qt::LeftButton, {}, centre);
  EXPECT_TRUE(check.isPressed());
  // The press shrinks the check through an animation, so the scale is read only once that has run
  // out.
  testing::finishAnimations(check);
  EXPECT_DOUBLE_EQ(check.currentScale(), 0.8);
  // The release goes to the widget that got the press but at a point off the check, which must
  // count as a cancel.
  QTest::mouseRelease(&check, Qt::LeftButton, {}, QPoint(60, 60));
  testing::finishAnimations(check);
  EXPECT_EQ(taps, 1);
  EXPECT_FALSE(check.isPressed());
  EXPECT_DOUBLE_EQ(check.currentScale(), 1.0);
}

TEST(CompletionCheckTest, HoverTintsAnOpenCheckGreenAndACompletedOneIsFilled) {
  testing::useBundledTheme();
  auto colourAtCentre = [](CompletionCheck& check) {
    testing::finishAnimations(check);
    QImage image(check.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // DrawChildren without DrawWindowBackground leaves the widget's background out, so the image
    // stays transparent where the check paints nothing. That is what makes the alpha of 0 below
    // meaningful.
    check.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image.pixelColor(check.circleRect().center().toPoint() + QPoint(-3, -3));
  };
  CompletionCheck open(false, {});
  EXPECT_EQ(colourAtCentre(open).alpha(), 0);
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QApplication::sendEvent(&open, &enter);
  const QColor tint = colourAtCentre(open);
  EXPECT_NEAR(tint.alphaF(), 0.15, 0.02);
  EXPECT_GT(tint.green(), tint.red());

  CompletionCheck done(true, {});
  const QColor fill = colourAtCentre(done);
  EXPECT_EQ(fill.alpha(), 255);
  EXPECT_EQ(fill.green(), 0xB9);
}

}  // namespace
}  // namespace velmora
