#pragma once

#include <QEasingCurve>
#include <QVariantAnimation>

#include <functional>
#include <utility>

namespace velmora {

// A value on screen that glides to each new target, starting from where it is now, so a change
// in the middle of an animation never jumps. T is a type QVariantAnimation interpolates (qreal,
// QColor, QPointF, QSizeF, QRectF). The animation is a child of `owner`, so tests can finish it.
template <class T>
class AnimatedValue {
 public:
  AnimatedValue(QObject* owner, int durationMs, QEasingCurve curve, T initial, std::function<void()> changed)
      : animation_(new QVariantAnimation(owner)), value_(initial), target_(initial), changed_(std::move(changed)) {
    animation_->setDuration(durationMs);
    animation_->setEasingCurve(curve);
    QObject::connect(animation_, &QVariantAnimation::valueChanged, animation_, [this](const QVariant& value) {
      value_ = value.value<T>();
      if (changed_) changed_();
    });
  }
  AnimatedValue(const AnimatedValue&) = delete;
  AnimatedValue& operator=(const AnimatedValue&) = delete;

  const T& value() const { return value_; }
  const T& target() const { return target_; }
  // For values whose curve depends on the direction of the change; set before animateTo.
  void setEasingCurve(const QEasingCurve& curve) { animation_->setEasingCurve(curve); }
  bool isRunning() const { return animation_->state() == QAbstractAnimation::Running; }

  void animateTo(const T& target) {
    if (target == target_) return;
    target_ = target;
    animation_->stop();
    animation_->setStartValue(QVariant::fromValue(value_));
    animation_->setEndValue(QVariant::fromValue(target));
    animation_->start();
  }

  // Shows the target at once (a first build).
  void jumpTo(const T& value) {
    animation_->stop();
    value_ = target_ = value;
    if (changed_) changed_();
  }

 private:
  QVariantAnimation* animation_;
  T value_;
  T target_;
  std::function<void()> changed_;
};

// The curves of the program, as CSS-style cubic Béziers from (0, 0) to (1, 1).
QEasingCurve cubicCurve(qreal x1, qreal y1, qreal x2, qreal y2);
QEasingCurve easeOutCurve();      // cubic(0, 0, 0.58, 1)
QEasingCurve easeOutBackCurve();  // cubic(0.175, 0.885, 0.32, 1.275)

}  // namespace velmora
