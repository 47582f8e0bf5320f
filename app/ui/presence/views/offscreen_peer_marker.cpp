/*
 * Draws a pill with a peer's first name and an arrow toward their cursor, and hands that cursor's
 * position to a callback when clicked. New data enters through setInputs, in the constructor too:
 * it stores the inputs, then place sizes and moves the widget, then a repaint is asked for.
 * sizeHint and paintEvent each work out the same row of padding, name, gap and arrow, so a change
 * to that layout belongs in both.
 */
#include "app/ui/presence/views/offscreen_peer_marker.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

#include "app/ui/icons.h"
#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/theme/icon_painter.h"

namespace velmora {
namespace {

const QColor kMarkerInk(0x0A, 0x0A, 0x0A);

QFont markerNameFont() { return themeFont(FontFace::body, 700, 11); }

// A rectangle whose corners on the edge side are square and whose others are rounded.
QPainterPath markerPillPath(const QRectF& box, MarkerEdge edge, qreal radius) {
  // A corner is rounded only if it does not touch the edge: at the right edge both left corners
  // are round and both right ones square.
  const bool roundTopLeft = edge == MarkerEdge::right || edge == MarkerEdge::bottom;
  const bool roundTopRight = edge == MarkerEdge::left || edge == MarkerEdge::bottom;
  const bool roundBottomRight = edge == MarkerEdge::left || edge == MarkerEdge::top;
  const bool roundBottomLeft = edge == MarkerEdge::right || edge == MarkerEdge::top;
  // Limits the radius to half the box, so that the arcs of neighbouring corners can't overlap: a
  // box of 40 x 16 with radius 12 gets 8.
  const qreal r = std::min({radius, box.width() / 2, box.height() / 2});
  const qreal d = 2 * r;
  QPainterPath path;
  if (roundTopLeft) {
    path.moveTo(box.left(), box.top() + r);
    // Qt counts arc angles counter-clockwise from three o'clock, so a sweep of -90 runs clockwise,
    // here from the left side to the top. The path goes round the box that way, and the later
    // corners start at 90, 0 and 270.
    path.arcTo(QRectF(box.left(), box.top(), d, d), 180, -90);
  } else {
    path.moveTo(box.topLeft());
  }
  if (roundTopRight) {
    path.lineTo(box.right() - r, box.top());
    path.arcTo(QRectF(box.right() - d, box.top(), d, d), 90, -90);
  } else {
    path.lineTo(box.topRight());
  }
  if (roundBottomRight) {
    path.lineTo(box.right(), box.bottom() - r);
    path.arcTo(QRectF(box.right() - d, box.bottom() - d, d, d), 0, -90);
  } else {
    path.lineTo(box.bottomRight());
  }
  if (roundBottomLeft) {
    path.lineTo(box.left() + r, box.bottom());
    path.arcTo(QRectF(box.left(), box.bottom() - d, d, d), 270, -90);
  } else {
    path.lineTo(box.bottomLeft());
  }
  path.closeSubpath();
  return path;
}

}  // namespace

OffscreenPeerMarker::OffscreenPeerMarker(Inputs inputs, std::function<void(QPointF)> onTap, QWidget* parent)
    : QWidget(parent), onTap_(std::move(onTap)) {
  setCursor(Qt::PointingHandCursor);
  // Qt then fills no background of its own, and what lies beneath shows outside the rounded
  // corners.
  setAttribute(Qt::WA_NoSystemBackground);
  setInputs(std::move(inputs));
}

void OffscreenPeerMarker::setInputs(Inputs inputs) {
  inputs_ = std::move(inputs);
  place();
  // Needed besides place: a new colour or angle leaves the geometry as it was, and an unchanged
  // geometry causes no repaint.
  update();
}

QSize OffscreenPeerMarker::sizeHint() const {
  const QFontMetrics metrics(markerNameFont());
  const int textWidth = metrics.horizontalAdvance(inputs_.firstName);
  const int contentHeight = std::max(metrics.height(), kArrowSize);
  return {kPaddingX + textWidth + kGap + kArrowSize + kPaddingX, kPaddingY + contentHeight + kPaddingY};
}

void OffscreenPeerMarker::place() {
  const QSize size = sizeHint();
  const QPointF topLeft = markerTopLeft(inputs_.edge, inputs_.borderPosition, QSizeF(size), inputs_.viewSize);
  // lround goes to the nearest pixel where a bare cast would cut off: 99.6 becomes 100, not 99.
  setGeometry(QRect(QPoint(static_cast<int>(std::lround(topLeft.x())), static_cast<int>(std::lround(topLeft.y()))), size));
}

void OffscreenPeerMarker::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillPath(markerPillPath(QRectF(rect()), inputs_.edge, kRadius), inputs_.color);

  const QFont font = markerNameFont();
  const QFontMetrics metrics(font);
  const int textWidth = metrics.horizontalAdvance(inputs_.firstName);
  painter.setFont(font);
  painter.setPen(kMarkerInk);
  painter.drawText(QRect(kPaddingX, 0, textWidth, height()), Qt::AlignLeft | Qt::AlignVCenter, inputs_.firstName);

  // Dividing by 2.0 keeps half pixels: a difference of 7 gives 3.5, not 3.
  const QRectF arrow(kPaddingX + textWidth + kGap, (height() - kArrowSize) / 2.0, kArrowSize, kArrowSize);
  // The painter turns about its origin, so the origin moves to the arrow's centre and the icon is
  // drawn around it. The name has to be painted before this, or it would turn too.
  painter.translate(arrow.center());
  // The angle comes in radians and QPainter wants degrees, both growing clockwise on screen. A
  // cursor straight below has pi / 2, which becomes 90 and turns the arrow down.
  painter.rotate(inputs_.angle * 180 / std::numbers::pi);
  drawIcon(painter, QRectF(-kArrowSize / 2.0, -kArrowSize / 2.0, kArrowSize, kArrowSize), icons::arrowRight, kMarkerInk,
           kArrowSize);
}

void OffscreenPeerMarker::mousePressEvent(QMouseEvent* event) {
  // Other buttons go to QWidget, which ignores the event and so lets it pass to the parent.
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  pressed_ = true;
  event->accept();
}

void OffscreenPeerMarker::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !pressed_) return QWidget::mouseReleaseEvent(event);
  pressed_ = false;
  event->accept();
  // Letting go outside the marker drops the click. The callback runs last, after pressed_ is
  // cleared, so no member is touched once it has returned.
  if (rect().contains(event->position().toPoint()) && onTap_) onTap_(inputs_.cursor);
}

}  // namespace velmora
