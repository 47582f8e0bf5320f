/*
 * Draws a rounded box whose opacity follows a looping animation. The first show creates the
 * animation, later shows restart it and hiding stops it. Its value is the elapsed time in
 * milliseconds, which opacityAt turns into an opacity for the next paint.
 */
#include "app/ui/widgets/skeleton_box.h"

#include "app/ui/theme/application_theme.h"

#include <QEasingCurve>
#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace velmora {

namespace {

constexpr qreal kLow = 0.45;
constexpr qreal kHigh = 0.9;

const QEasingCurve& easeInOut() {
  static const QEasingCurve curve = [] {
    QEasingCurve c(QEasingCurve::BezierSpline);
    // One cubic segment from (0, 0) to (1, 1), slow at both ends, so the pulse turns around
    // without a jerk.
    c.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
    return c;
  }();
  return curve;
}

}  // namespace

SkeletonBox::SkeletonBox(qreal width, qreal height, qreal radius, QWidget* parent)
    : QWidget(parent), width_(width), height_(height), radius_(radius), opacity_(kLow) {
  setFixedHeight(static_cast<int>(std::ceil(height)));
  // A box never asks for more than its parent gives: a finite width shrinks when space is short.
  if (std::isinf(width)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  } else {
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
  }
  setMinimumWidth(0);
}

qreal SkeletonBox::opacityAt(int elapsedMs) {
  // Forwards for one half pulse, then backwards, without end.
  const int phase = elapsedMs % (2 * kHalfPulseMs);
  // The second half counts back down: at 1650 ms, t = (2200 - 1650) / 1100 = 0.5, the middle of
  // the curve, giving about 0.45 + 0.45 * 0.5 = 0.675.
  const qreal t = (phase <= kHalfPulseMs ? phase : 2 * kHalfPulseMs - phase) / qreal(kHalfPulseMs);
  return kLow + (kHigh - kLow) * easeInOut().valueForProgress(t);
}

bool SkeletonBox::isPulsing() const { return pulse_ && pulse_->state() == QAbstractAnimation::Running; }

QSize SkeletonBox::sizeHint() const {
  // Infinity cannot be converted to int, so a full-width box hints 0 and relies on its expanding
  // policy to get its width.
  const int width = std::isinf(width_) ? 0 : static_cast<int>(std::ceil(width_));
  return {width, static_cast<int>(std::ceil(height_))};
}

void SkeletonBox::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!pulse_) {
    pulse_ = new QVariantAnimation(this);
    pulse_->setStartValue(0);
    // The end value equals the duration and the default easing is linear, so the animated value is
    // the elapsed milliseconds that opacityAt expects.
    pulse_->setEndValue(2 * kHalfPulseMs);
    pulse_->setDuration(2 * kHalfPulseMs);
    // A loop count of -1 repeats until stop is called.
    pulse_->setLoopCount(-1);
    connect(pulse_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
      opacity_ = opacityAt(value.toInt());
      update();
    });
  }
  // A show event during a running pulse leaves it alone; after a stop the pulse begins again at
  // the low opacity.
  if (pulse_->state() != QAbstractAnimation::Running) pulse_->start();
}

void SkeletonBox::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (pulse_) pulse_->stop();
}

void SkeletonBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setOpacity(opacity_);
  painter.setPen(Qt::NoPen);
  painter.setBrush(paletteOf(this).preset.raised);
  painter.drawRoundedRect(QRectF(rect()), radius_, radius_);
}

}  // namespace velmora
