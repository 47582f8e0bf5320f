/*
 * Fades between colours by running an animation from 0 to 1 and blending from_ into target_ at
 * each step, then calling the owner's repaint.
 */
#include "app/shortcuts/views/color_transition.h"

namespace velmora {
namespace {

// Blends in premultiplied form, so that fading from transparent does not pass through black.
QColor blendColors(const QColor& from, const QColor& to, qreal t) {
  const auto mix = [t](qreal a, qreal b) { return a + (b - a) * t; };
  const qreal alpha = mix(from.alphaF(), to.alphaF());
  if (alpha <= 0) return QColor(Qt::transparent);
  const auto channel = [&](qreal a, qreal b) {
    // Halfway from transparent to opaque red, alpha is 0.5 and red is 0.5 / 0.5 = 1, so the red
    // stays full. The check above keeps this from dividing by zero.
    return mix(a * from.alphaF(), b * to.alphaF()) / alpha;
  };
  return QColor::fromRgbF(channel(from.redF(), to.redF()), channel(from.greenF(), to.greenF()),
                          channel(from.blueF(), to.blueF()), alpha);
}

}  // namespace

ColorTransition::ColorTransition(std::function<void()> repaint, QColor initial)
    : current_(initial), target_(initial) {
  animation_.setDuration(200);
  animation_.setStartValue(0.0);
  animation_.setEndValue(1.0);
  QObject::connect(&animation_, &QVariantAnimation::valueChanged,
                   [this, repaint = std::move(repaint)](const QVariant& value) {
                     current_ = blendColors(from_, target_, value.toReal());
                     repaint();
                   });
}

void ColorTransition::setTarget(const QColor& target) {
  if (target == target_) return;
  target_ = target;
  animation_.stop();
  // A change in mid-fade goes on from the colour now shown, without a jump.
  from_ = current_;
  animation_.start();
}

}  // namespace velmora
