#include "app/canvas/screen/views/canvas_view.h"

#include <cmath>

#include <QApplication>
#include <QScrollBar>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QGestureEvent>
#include <QNativeGestureEvent>
#include <QPinchGesture>
#include <QWheelEvent>
#include <QPainter>

#include "app/canvas/nodes/views/node_handles.h"

namespace velmora {

namespace {
// How far the canvas reaches from its origin in every direction, in canvas units; at the
// largest zoom that is still well inside the scroll bars' integer range.
constexpr double kCanvasReach = 1e6;

CanvasPointerEvent canvasPointerEventOf(const QMouseEvent& event) {
  int buttons = 0;
  if (event.buttons().testFlag(Qt::LeftButton)) buttons |= 1;
  if (event.buttons().testFlag(Qt::RightButton)) buttons |= 2;
  if (event.buttons().testFlag(Qt::MiddleButton)) buttons |= 4;
  // Qt stamps events in milliseconds.
  return {event.position(), event.scenePosition(), buttons, event.modifiers(),
          static_cast<std::int64_t>(event.timestamp()) * 1000};
}

// Only the fraction of a pixel of the offset moves the cached grid; whole pixels scroll it.
double pixelFraction(double v) { return v - std::floor(v); }
}  // namespace

QRectF CanvasView::canvasReach() { return {-kCanvasReach, -kCanvasReach, 2 * kCanvasReach, 2 * kCanvasReach}; }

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
  setViewportUpdateMode(QGraphicsView::MinimalViewportUpdate);
  setSceneRect(canvasReach());
  viewport()->grabGesture(Qt::PinchGesture);
  picture_ = std::make_unique<CanvasPicture>(*this, [this](QPainter* painter, const QRectF& rect) {
    drawBackground(painter, rect);
  });
  applyView();
}

CanvasView::~CanvasView() = default;

void CanvasView::setBackgroundColor(const QColor& color) {
  if (color == background_) return;
  background_ = color;
  picture_->invalidate();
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

void CanvasView::scrollContentsBy(int dx, int dy) {
  QGraphicsView::scrollContentsBy(dx, dy);
  // Only the canvas's offset places the picture. An item that asks the views to bring a point
  // into sight (the label editor keeps its caret visible, and a long pasted text puts the caret far
  // below the node) would scroll the picture away from the offset the page and the minimap use.
  if (horizontalScrollBar()->value() != static_cast<int>(std::round(-offset_.x())) ||
      verticalScrollBar()->value() != static_cast<int>(std::round(-offset_.y()))) {
    applyView();
  }
}

void CanvasView::setGrid(const GridPainter& grid) {
  if (grid_ && !grid.gridNeedsRepaint(*grid_)) return;
  const bool onlyScrolled = grid_ && grid.zoom == grid_->zoom && grid.dotColor == grid_->dotColor &&
                            pixelFraction(grid.viewOffset.x()) == pixelFraction(grid_->viewOffset.x()) &&
                            pixelFraction(grid.viewOffset.y()) == pixelFraction(grid_->viewOffset.y());
  grid_ = grid;
  if (onlyScrolled) return;
  picture_->invalidate();
  viewport()->update();
}

void CanvasView::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  picture_->paint(painter, event->region());
}

void CanvasView::drawBackground(QPainter* painter, const QRectF& rect) {
  painter->fillRect(rect, background_);
  if (!grid_) return;
  // The grid measures in view pixels: drawn with the view transform reset.
  const QRectF exposed = viewportTransform().mapRect(rect);
  painter->save();
  painter->resetTransform();
  grid_->paint(*painter, QSizeF(viewport()->size()), exposed);
  painter->restore();
}

void CanvasView::mousePressEvent(QMouseEvent* event) {
  const CanvasPointerEvent pointer = canvasPointerEventOf(*event);
  const bool onAnchor = dynamic_cast<SideAnchorItem*>(itemAt(event->position().toPoint())) != nullptr;
  bool claimed = false;
  if (!onAnchor && handlers_.pointerPress) claimed = handlers_.pointerPress(pointer);
  event->setAccepted(false);
  QGraphicsView::mousePressEvent(event);
  const bool itemTookIt = event->isAccepted();
  if (onAnchor && handlers_.pointerPress) claimed = handlers_.pointerPress(pointer) || claimed;
  unclaimedPress_.reset();
  if (!itemTookIt && !claimed) {
    unclaimedPress_ = event->position();
    if (handlers_.pressOnEmptyCanvas) handlers_.pressOnEmptyCanvas(pointer);
  }
  event->accept();
}

bool CanvasView::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::Gesture) {
    auto* gestures = static_cast<QGestureEvent*>(event);
    if (auto* pinch = static_cast<QPinchGesture*>(gestures->gesture(Qt::PinchGesture))) {
      const QPointF inView = viewport()->mapFromGlobal(pinch->centerPoint());
      const QPointF inWindow = viewport()->mapTo(window(), inView);
      if (pinch->state() == Qt::GestureStarted && handlers_.scaleStart) handlers_.scaleStart(inWindow);
      // scaleFactor is this update's own step; totalScaleFactor would compound.
      if (pinch->state() == Qt::GestureUpdated && handlers_.scaleUpdate) {
        handlers_.scaleUpdate(inWindow, inView, pinch->scaleFactor());
      }
      gestures->accept(pinch);
      return true;
    }
  }
  if (event->type() == QEvent::NativeGesture) {
    auto* gesture = static_cast<QNativeGestureEvent*>(event);
    const QPointF inView = gesture->position();
    const QPointF inWindow = viewport()->mapTo(window(), inView);
    if (gesture->gestureType() == Qt::BeginNativeGesture && handlers_.scaleStart) handlers_.scaleStart(inWindow);
    // The native zoom reports each step as a fraction more or less.
    if (gesture->gestureType() == Qt::ZoomNativeGesture && handlers_.scaleUpdate) {
      handlers_.scaleUpdate(inWindow, inView, 1 + gesture->value());
    }
    event->accept();
    return true;
  }
  return QGraphicsView::viewportEvent(event);
}

void CanvasView::wheelEvent(QWheelEvent* event) {
  event->accept();
  if (!handlers_.wheel) return;
  // The horizontal scroll never pans.
  const double dy = CanvasPointerHandlers::wheelScrollDown(QPointF(event->pixelDelta()), QPointF(event->angleDelta()));
  if (dy != 0) handlers_.wheel(event->position(), dy);
}

void CanvasView::mouseMoveEvent(QMouseEvent* event) {
  if (handlers_.pointerHover && event->buttons() == Qt::NoButton) handlers_.pointerHover(event->position());
  QGraphicsView::mouseMoveEvent(event);
  if (handlers_.pointerMove && event->buttons() != Qt::NoButton) handlers_.pointerMove(canvasPointerEventOf(*event));
}

void CanvasView::mouseReleaseEvent(QMouseEvent* event) {
  QGraphicsView::mouseReleaseEvent(event);
  if (handlers_.pointerRelease) handlers_.pointerRelease(canvasPointerEventOf(*event));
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
