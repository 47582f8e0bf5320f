#include "app/canvas/screen/views/canvas_view.h"

#include <cmath>

#include <QApplication>
#include <QScrollBar>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace velmora {

namespace {
// How far the canvas reaches from its origin in every direction, in canvas units; at the
// largest zoom that is still well inside the scroll bars' integer range.
constexpr double kCanvasReach = 1e6;
}  // namespace

CanvasView::CanvasView(QGraphicsScene* scene, QWidget* parent) : QGraphicsView(scene, parent) {
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setTransformationAnchor(QGraphicsView::NoAnchor);
  setResizeAnchor(QGraphicsView::NoAnchor);
  setRenderHint(QPainter::Antialiasing);
  setRenderHint(QPainter::TextAntialiasing);
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  // The page colour never changes with the view: a cached background makes a pan a blit.
  setCacheMode(QGraphicsView::CacheBackground);
  setViewportUpdateMode(QGraphicsView::MinimalViewportUpdate);
  setSceneRect(QRectF(-kCanvasReach, -kCanvasReach, 2 * kCanvasReach, 2 * kCanvasReach));
  applyView();
}

void CanvasView::setBackgroundColor(const QColor& color) {
  if (color == background_) return;
  background_ = color;
  resetCachedContent();
  viewport()->update();
}

void CanvasView::setView(double scale, const QPointF& offset) {
  if (scale == scale_ && offset == offset_) return;
  scale_ = scale;
  offset_ = offset;
  applyView();
}

void CanvasView::applyView() {
  // A pan by whole pixels only scrolls, so Qt moves the picture on the screen and paints the strip
  // that comes into view; the transform holds the scale and the part of the offset below a pixel.
  // The view maps p to transform(p) − scroll, which is p × scale + offset.
  const double scrollX = std::round(-offset_.x());
  const double scrollY = std::round(-offset_.y());
  const QTransform wanted(scale_, 0, 0, scale_, offset_.x() + scrollX, offset_.y() + scrollY);
  if (transform() != wanted) setTransform(wanted);
  horizontalScrollBar()->setValue(static_cast<int>(scrollX));
  verticalScrollBar()->setValue(static_cast<int>(scrollY));
}

void CanvasView::drawBackground(QPainter* painter, const QRectF& rect) {
  // The grid painter draws here, over the page colour.
  painter->fillRect(rect, background_);
}

void CanvasView::mousePressEvent(QMouseEvent* event) {
  event->setAccepted(false);
  QGraphicsView::mousePressEvent(event);
  unclaimedPress_.reset();
  if (!event->isAccepted()) {
    unclaimedPress_ = event->position();
    event->accept();
  }
}

void CanvasView::mouseMoveEvent(QMouseEvent* event) {
  if (handlers_.pointerHover && event->buttons() == Qt::NoButton) handlers_.pointerHover(event->position());
  QGraphicsView::mouseMoveEvent(event);
}

void CanvasView::mouseReleaseEvent(QMouseEvent* event) {
  QGraphicsView::mouseReleaseEvent(event);
  if (unclaimedPress_) {
    const QPointF moved = event->position() - *unclaimedPress_;
    unclaimedPress_.reset();
    if (moved.manhattanLength() < QApplication::startDragDistance() && handlers_.backgroundTap) {
      handlers_.backgroundTap();
    }
  }
}

void CanvasView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && handlers_.doubleClick && handlers_.doubleClick(event->position())) {
    event->accept();
    return;
  }
  QGraphicsView::mouseDoubleClickEvent(event);
}

void CanvasView::leaveEvent(QEvent* event) {
  if (handlers_.pointerExit) handlers_.pointerExit();
  QGraphicsView::leaveEvent(event);
}

void CanvasView::keyPressEvent(QKeyEvent* event) {
  if (handlers_.key) handlers_.key(event, true);
  QGraphicsView::keyPressEvent(event);
}

void CanvasView::keyReleaseEvent(QKeyEvent* event) {
  if (handlers_.key) handlers_.key(event, false);
  QGraphicsView::keyReleaseEvent(event);
}

void CanvasView::resizeEvent(QResizeEvent* event) {
  QGraphicsView::resizeEvent(event);
  laidOut_ = true;
  applyView();
  if (handlers_.resized) handlers_.resized();
}

}  // namespace velmora
