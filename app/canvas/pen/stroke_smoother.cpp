/*
 * Smooths pen points with a low-pass filter whose strength depends on the pointer's speed. Each
 * point first updates the filtered speed, which sets the cutoff for the position filters.
 */
#include "app/canvas/pen/stroke_smoother.h"

#include <cmath>
#include <numbers>

namespace velmora {

namespace {

// The share of a new value that passes a low-pass filter of this cutoff at this interval.
double smoothingFactor(double cutoffHz, double intervalSeconds) {
  const double tau = 1 / (2 * std::numbers::pi * cutoffHz);
  return 1 / (1 + tau / intervalSeconds);
}

}  // namespace

double LowPassFilter::filter(double value, double alpha) {
  const double output = previous_ ? alpha * value + (1 - alpha) * *previous_ : value;
  previous_ = output;
  return output;
}

void StrokeSmoother::reset() {
  x_.reset();
  y_.reset();
  speedX_.reset();
  speedY_.reset();
  lastTimestampUs_.reset();
}

void StrokeSmoother::settleAt(const QPointF& p) {
  x_.reset();
  y_.reset();
  x_.filter(p.x(), 1);
  y_.filter(p.y(), 1);
}

QPointF StrokeSmoother::smoothPenPoint(const QPointF& p, std::int64_t timestampUs) {
  const double defaultInterval = 1 / kDefaultRateHz;
  double dt = lastTimestampUs_ ? static_cast<double>(timestampUs - *lastTimestampUs_) / 1'000'000 : defaultInterval;
  // Equal or backward time stamps would divide by zero or flip the speed below, so they count as
  // one 60 Hz interval.
  if (dt <= 0 || dt > kLongestIntervalSeconds) dt = defaultInterval;
  lastTimestampUs_ = timestampUs;
  if (!x_.previous()) {
    x_.filter(p.x(), 1);
    y_.filter(p.y(), 1);
    return p;
  }
  const double speedFactor = smoothingFactor(kSpeedCutoffHz, dt);
  // Speed is measured from the last filtered position, so the position filters must not take the
  // new point before this.
  const double speedX = speedX_.filter((p.x() - *x_.previous()) / dt, speedFactor);
  const double speedY = speedY_.filter((p.y() - y_.previous().value_or(0)) / dt, speedFactor);
  const double cutoff = kMinCutoffHz + kSpeedCoefficient * std::hypot(speedX, speedY);
  // At 1000 pixels per second the cutoff is 13 Hz, and at 60 Hz alpha is about 0.58; at rest it is
  // about 0.09.
  const double alpha = smoothingFactor(cutoff, dt);
  return {x_.filter(p.x(), alpha), y_.filter(p.y(), alpha)};
}

}  // namespace velmora
