/*
 * Shows the zoom as text and calls the reset callback on a left click. Enter and leave events
 * animate hover_ between 0 and 1, each step asks for a repaint, and paintEvent derives both the
 * box's opacity and the text colour from that one value.
 */
#include "app/canvas/toolbar/views/zoom_label.h"

#include <QMouseEvent>
#include <QPainter>

#include "app/canvas/toolbar/toolbar_texts.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"

namespace velmora {

namespace {

// Mixes each channel linearly, alpha included: from 0.2 to 0.6 at t = 0.5 gives 0.4. At t = 0 the
// result is the first colour, at 1 the second.
QColor mixZoomLabelColors(const QColor& from, const QColor& to, qreal t) {
  return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * t, from.greenF() + (to.greenF() - from.greenF()) * t,
                          from.blueF() + (to.blueF() - from.blueF()) * t, from.alphaF() + (to.alphaF() - from.alphaF()) * t);
}

}  // namespace

ZoomLabel::ZoomLabel(double zoom, std::function<void()> onReset, QWidget* parent)
    : QWidget(parent), zoom_(zoom), onReset_(std::move(onReset)), hover_(this, 150, easeOutCurve(), 0.0, [this] { update(); }) {
  setFixedSize(kWidth, 32);
  setCursor(Qt::PointingHandCursor);
  setToolTip(QStringLiteral("Zoom to 100 % (click)"));
  setFont(themeFont(FontFace::body, 500, 11));
}

QString ZoomLabel::text() const { return QString::fromStdString(zoomPercentText(zoom_)); }

// A repaint is enough, as the text is built from zoom_ while painting and the widget's width is
// fixed.
void ZoomLabel::setZoom(double zoom) {
  zoom_ = zoom;
  update();
}

void ZoomLabel::setHovered(bool hovered) {
  hovered_ = hovered;
  hover_.animateTo(hovered ? 1.0 : 0.0);
}

void ZoomLabel::paintEvent(QPaintEvent*) {
  const ThemePalette& palette = paletteOf(this);
  const qreal t = hover_.value();
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QColor box = palette.preset.raisedStrong;
  // Scales the colour's own alpha rather than replacing it, so a translucent theme colour never
  // gets more opaque than intended. At 0 the box is invisible.
  box.setAlphaF(box.alphaF() * t);
  painter.setPen(Qt::NoPen);
  painter.setBrush(box);
  painter.drawRoundedRect(QRectF(rect()), 4, 4);
  painter.setPen(mixZoomLabelColors(palette.preset.textSecondary, palette.preset.text, t));
  painter.setFont(font());
  painter.drawText(rect(), Qt::AlignCenter, text());
}

void ZoomLabel::enterEvent(QEnterEvent* event) {
  QWidget::enterEvent(event);
  setHovered(true);
}

void ZoomLabel::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  setHovered(false);
}

void ZoomLabel::mouseReleaseEvent(QMouseEvent* event) {
  // A release outside the label cancels the click, and an empty callback is skipped.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onReset_) onReset_();
}

}  // namespace velmora
