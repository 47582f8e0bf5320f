/*
 * Plays the change of view from two still pictures and one linear progress from 0 to 1. start()
 * stores the pictures and runs the progress; each new value repaints, and reaching 1 hides the
 * widget. The easing is applied in paintEvent(), separately for each picture.
 */
#include "app/weekplan/screen/views/zoom_transition.h"

#include <QPainter>

#include "app/ui/theme/application_theme.h"

namespace velmora {

namespace {
const QEasingCurve& incomingCurve() {
  static const QEasingCurve curve = cubicCurve(0.215, 0.61, 0.355, 1.0);
  return curve;
}
const QEasingCurve& outgoingCurve() {
  static const QEasingCurve curve = cubicCurve(0.55, 0.055, 0.675, 0.19);
  return curve;
}

void paintScaledPicture(QPainter& painter, const QRectF& area, const QPixmap& picture, qreal opacity, qreal scale) {
  if (picture.isNull() || opacity <= 0) return;
  painter.save();
  painter.setOpacity(opacity);
  const QPointF centre = area.center();
  // Moves the centre to the origin and back, so the picture scales about its middle and not its
  // top left corner.
  painter.translate(centre);
  painter.scale(scale, scale);
  painter.translate(-centre);
  painter.drawPixmap(area, picture, QRectF(picture.rect()));
  painter.restore();
}
}  // namespace

ZoomTransition::ZoomTransition(QWidget* parent)
    : QWidget(parent), progress_(this, kDurationMs, QEasingCurve::Linear, 1.0, [this] {
        update();
        if (progress_.value() >= 1.0) hide();
      }) {
  // Clicks and wheel events reach the view below even while the pictures cover it.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  hide();
}

void ZoomTransition::start(QPixmap outgoing, QPixmap incoming, qreal startScale) {
  outgoing_ = std::move(outgoing);
  incoming_ = std::move(incoming);
  startScale_ = startScale;
  // The progress rests at 1 after a run; from there the first paint would show the end state.
  progress_.jumpTo(0.0);
  setGeometry(parentWidget()->rect());
  show();
  raise();
  progress_.animateTo(1.0);
}

void ZoomTransition::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  const qreal t = progress_.value();
  // Read backwards, so it falls from 1 to 0. With a start scale of 0.8, an eased value of 0.5
  // gives a scale of 0.9.
  const qreal out = outgoingCurve().valueForProgress(1.0 - t);
  const qreal in = incomingCurve().valueForProgress(t);
  const QRectF area(rect());
  // The new view already stands below; the pictures alone are to be seen.
  painter.fillRect(rect(), paletteOf(this).preset.page);
  paintScaledPicture(painter, area, outgoing_, out, startScale_ + (1.0 - startScale_) * out);
  paintScaledPicture(painter, area, incoming_, in, startScale_ + (1.0 - startScale_) * in);
}

}  // namespace velmora
