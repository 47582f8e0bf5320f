/*
 * Builds each easing curve from one cubic segment, ending at (1, 1) as a Qt spline must.
 */
#include "app/ui/widgets/animated_value.h"

#include <QPointF>

namespace velmora {

QEasingCurve cubicCurve(qreal x1, qreal y1, qreal x2, qreal y2) {
  QEasingCurve curve(QEasingCurve::BezierSpline);
  curve.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
  return curve;
}

QEasingCurve easeOutCurve() { return cubicCurve(0, 0, 0.58, 1); }

// The control point at 1.275 carries the value past its target before it settles.
QEasingCurve easeOutBackCurve() { return cubicCurve(0.175, 0.885, 0.32, 1.275); }

}  // namespace velmora
