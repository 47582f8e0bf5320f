#include "app/canvas/pen/stroke_smoother.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(StrokeSmootherTest, TheStepAfterTheFirstPointFollowsTheIntervalInMicroseconds) {
  // From (0, 0) at 0 µs to (10, 0): at 1/60 s the speed is 600 px/s, the cutoff 8.2 Hz and the
  // share of the new point 0.462; at 0.1 s the speed is 100 px/s and the share 0.580.
  struct Case {
    const char* name;
    std::int64_t secondStampUs;
    double x;
  };
  const Case cases[] = {
      {"one frame", 16'667, 4.620},
      {"a tenth of a second", 100'000, 5.803},
      {"a pause over 0.25 s counts as one frame", 1'000'000, 4.620},
      {"the same stamp counts as one frame", 0, 4.620},
      {"an earlier stamp counts as one frame", -5'000, 4.620},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StrokeSmoother smoother;
    EXPECT_EQ(smoother.smoothPenPoint({0, 0}, 0), QPointF(0, 0));
    const QPointF second = smoother.smoothPenPoint({10, 0}, c.secondStampUs);
    EXPECT_NEAR(second.x(), c.x, 1e-3);
    EXPECT_EQ(second.y(), 0);
  }
}

TEST(StrokeSmootherTest, AResetLetsTheNextPointPassUnchanged) {
  StrokeSmoother smoother;
  smoother.smoothPenPoint({0, 0}, 0);
  const QPointF smoothed = smoother.smoothPenPoint({30, 40}, 16'667);
  EXPECT_LT(smoothed.x(), 30);
  EXPECT_LT(smoothed.y(), 40);
  smoother.reset();
  EXPECT_EQ(smoother.smoothPenPoint({30, 40}, 16'667), QPointF(30, 40));
  // Slow, fast: the faster the pointer, the less the point lags behind.
  StrokeSmoother slow;
  StrokeSmoother fast;
  slow.smoothPenPoint({0, 0}, 0);
  fast.smoothPenPoint({0, 0}, 0);
  EXPECT_LT(slow.smoothPenPoint({1, 0}, 16'667).x() / 1, fast.smoothPenPoint({100, 0}, 16'667).x() / 100);
}

TEST(LowPassFilterTest, BlendsWithThePreviousOutputUntilReset) {
  LowPassFilter filter;
  EXPECT_EQ(filter.filter(10, 0.25), 10);
  EXPECT_EQ(filter.filter(20, 0.25), 12.5);
  filter.reset();
  EXPECT_FALSE(filter.previous());
  EXPECT_EQ(filter.filter(4, 0.25), 4);
}

}  // namespace
}  // namespace velmora
