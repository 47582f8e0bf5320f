#pragma once

#include <cstdint>
#include <optional>

#include <QPointF>

namespace velmora {

// One channel of exponential smoothing: each output is α × value + (1 − α) × the last output.
class LowPassFilter {
 public:
  // The first value after a reset passes unchanged.
  double filter(double value, double alpha);
  void reset() { previous_.reset(); }
  const std::optional<double>& previous() const { return previous_; }

 private:
  std::optional<double> previous_;
};

// The adaptive filter of the pen's pointer path: slow movement is smoothed strongly, which
// removes the jitter of the hand, and fast movement hardly, so the line does not lag behind.
// Its cutoff rises with the filtered speed of the pointer.
class StrokeSmoother {
 public:
  static constexpr double kMinCutoffHz = 1.0;
  static constexpr double kSpeedCoefficient = 0.012;
  static constexpr double kSpeedCutoffHz = 1.0;
  static constexpr double kDefaultRateHz = 60;
  // A longer gap between two events is a pause, not a slow movement.
  static constexpr double kLongestIntervalSeconds = 0.25;

  // The point (screen pixels) at `timestampUs` microseconds, smoothed.
  QPointF smoothPenPoint(const QPointF& p, std::int64_t timestampUs);
  // Puts the filtered position at `p`, where the stroke was carried to by hand; the speed and
  // the time stamp stay, so the next point is smoothed as before.
  void settleAt(const QPointF& p);
  void reset();

 private:
  LowPassFilter x_;
  LowPassFilter y_;
  LowPassFilter speedX_;
  LowPassFilter speedY_;
  std::optional<std::int64_t> lastTimestampUs_;
};

}  // namespace velmora
