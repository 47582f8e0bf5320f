#include "app/shell/frame/views/removed_badge.h"

#include <QEasingCurve>
#include <QPainter>
#include <QVariantAnimation>
#include <algorithm>

#include "app/theme/theme_palette.h"
#include "app/ui/icons.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/icon_painter.h"

namespace velmora {

namespace {

const QColor kRemovedBadgeRed(0xEF, 0x44, 0x44);
constexpr int kRemovedBadgeMs = 1400;
constexpr qreal kRemovedDiscDiameter = 64;
constexpr qreal kRemovedIconSize = 28;
constexpr qreal kRemovedIconShift = 7;

QEasingCurve cubicCurve(QPointF first, QPointF second) {
  QEasingCurve curve(QEasingCurve::BezierSpline);
  curve.addCubicBezierSegment(first, second, QPointF(1, 1));
  return curve;
}

qreal clampUnit(qreal value) { return std::clamp(value, 0.0, 1.0); }

}  // namespace

RemovedBadge::RemovedBadge(QWidget* parent) : QWidget(parent), animation_(new QVariantAnimation(this)) {
  setFixedSize(kSide, kSide);
  animation_->setStartValue(0.0);
  animation_->setEndValue(1.0);
  animation_->setDuration(kRemovedBadgeMs);
  connect(animation_, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

qreal RemovedBadge::progress() const {
  return started_ ? animation_->currentValue().toReal() : 0.0;
}

qreal RemovedBadge::ringCurve(qreal t) {
  static const QEasingCurve curve = cubicCurve({0.215, 0.61}, {0.355, 1.0});
  return curve.valueForProgress(clampUnit(t * 1.6));
}

qreal RemovedBadge::iconCurve(qreal t) {
  // Overshoots 1 before it settles, so the icon slides a little past its place and back.
  static const QEasingCurve curve = cubicCurve({0.175, 0.885}, {0.32, 1.275});
  return curve.valueForProgress(clampUnit((t - 0.25) / 0.6));
}

void RemovedBadge::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (started_) return;
  started_ = true;
  animation_->start();
}

void RemovedBadge::paintEvent(QPaintEvent*) {
  const qreal t = progress();
  const qreal d = ringCurve(t);
  const qreal f = iconCurve(t);
  const QPointF centre = QRectF(rect()).center();
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setClipRect(rect());

  const qreal ringDiameter = (0.6 + 0.4 * d) * kSide;
  painter.setOpacity((1 - d) * 0.5);
  painter.setPen(QPen(kRemovedBadgeRed, 2));
  painter.setBrush(Qt::NoBrush);
  // The stroke lies inside the circle, so the full-grown ring still fits the square.
  painter.drawEllipse(centre, ringDiameter / 2 - 1, ringDiameter / 2 - 1);

  painter.setOpacity(1);
  QColor disc = kRemovedBadgeRed;
  disc.setAlphaF(0.1);
  painter.setPen(Qt::NoPen);
  painter.setBrush(disc);
  painter.drawEllipse(centre, kRemovedDiscDiameter / 2, kRemovedDiscDiameter / 2);

  QColor ink = kRemovedBadgeRed;
  if (!paletteOf(this).preset.isDark) ink.setAlphaF(0.9);
  painter.setOpacity(clampUnit(0.35 + 0.65 * f));
  QRectF iconBox(0, 0, kRemovedIconSize, kRemovedIconSize);
  iconBox.moveCenter(centre + QPointF(kRemovedIconShift * f, 0));
  drawIcon(painter, iconBox, icons::removedFromSpace, ink, kRemovedIconSize);
}

}  // namespace velmora
