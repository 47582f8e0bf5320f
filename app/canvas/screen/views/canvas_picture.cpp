#include "app/canvas/screen/views/canvas_picture.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>

namespace velmora {

// The never-shown view that paints the picture: the shown view's settings, its background, and
// no updates of its own (nothing of it is ever on screen).
class CanvasPicture::PainterView : public QGraphicsView {
 public:
  PainterView(const QGraphicsView& shown, std::function<void(QPainter*, const QRectF&)> background)
      : QGraphicsView(shown.scene()), background_(std::move(background)) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAlignment(shown.alignment());
    setTransformationAnchor(QGraphicsView::NoAnchor);
    setResizeAnchor(QGraphicsView::NoAnchor);
    setRenderHints(shown.renderHints());
    setOptimizationFlags(shown.optimizationFlags());
    // The grid is fixed to the canvas: a cached background scrolls with the picture.
    setCacheMode(QGraphicsView::CacheBackground);
    setViewportUpdateMode(QGraphicsView::NoViewportUpdate);
    setInteractive(false);
    setAttribute(Qt::WA_DontShowOnScreen);
  }

  // A widget that is never shown keeps a resize pending until it shows; the scroll range and the
  // mapping need the new size now.
  void resizeNow(const QSize& size) {
    const QSize old = this->size();
    resize(size);
    QResizeEvent event(size, old);
    resizeEvent(&event);
  }

 protected:
  void drawBackground(QPainter* painter, const QRectF& rect) override { background_(painter, rect); }

 private:
  std::function<void(QPainter*, const QRectF&)> background_;
};

CanvasPicture::CanvasPicture(QGraphicsView& shown, std::function<void(QPainter*, const QRectF&)> background)
    : shown_(shown), painter_(std::make_unique<PainterView>(shown, std::move(background))) {
  // Listening makes the scene report every change of its items in scene units, which is what
  // tells the picture where it went stale.
  QObject::connect(shown.scene(), &QGraphicsScene::changed, &shown,
                   [this](const QList<QRectF>& rects) { sceneChanged(rects); });
}

CanvasPicture::~CanvasPicture() = default;

void CanvasPicture::invalidate() {
  whole_ = true;
  painter_->resetCachedContent();
}

QPoint CanvasPicture::scrollOfShown() const {
  return {shown_.horizontalScrollBar()->value(), shown_.verticalScrollBar()->value()};
}

void CanvasPicture::sceneChanged(const QList<QRectF>& rects) {
  if (whole_) return;
  // The view maps a scene point to transform(p) − scroll; the picture was painted at its own
  // scroll, so a change lands in it shifted by how far the view scrolled since.
  const QTransform toView = shown_.viewportTransform();
  const QPoint shift = scrollOfShown() - scroll_;
  const QRect picture(QPoint(0, 0), shown_.viewport()->size());
  for (const QRectF& rect : rects) {
    // Two pixels more for antialiasing, as the view itself adds.
    const QRect inView = toView.mapRect(rect).toAlignedRect().adjusted(-2, -2, 2, 2);
    const QRect inPicture = inView.translated(shift) & picture;
    if (!inPicture.isEmpty()) stale_ += inPicture;
  }
}

void CanvasPicture::followShown() {
  PainterView& view = *painter_;
  const QSize size = shown_.viewport()->size();
  if (view.size() != size) view.resizeNow(size);
  if (view.sceneRect() != shown_.sceneRect()) view.setSceneRect(shown_.sceneRect());
  if (view.transform() != shown_.transform()) view.setTransform(shown_.transform());
  view.horizontalScrollBar()->setValue(shown_.horizontalScrollBar()->value());
  view.verticalScrollBar()->setValue(shown_.verticalScrollBar()->value());
}

void CanvasPicture::paintStale() {
  const QSize size = shown_.viewport()->size();
  const qreal ratio = shown_.viewport()->devicePixelRatioF();
  const QSize pixels = (QSizeF(size) * ratio).toSize();
  const QPoint scroll = scrollOfShown();
  const QTransform transform = shown_.transform();
  if (pixmap_.size() != pixels || pixmap_.devicePixelRatio() != ratio || transform != transform_) whole_ = true;
  if (whole_) {
    if (pixmap_.size() != pixels) pixmap_ = QPixmap(pixels);
    pixmap_.setDevicePixelRatio(ratio);
    stale_ = QRegion(QRect(QPoint(0, 0), size));
    whole_ = false;
  } else if (scroll != scroll_) {
    // What was painted moves against the scroll; what that uncovers is painted anew.
    const QPoint move = scroll_ - scroll;
    QRegion uncovered;
    pixmap_.scroll(qRound(move.x() * ratio), qRound(move.y() * ratio), pixmap_.rect(), &uncovered);
    stale_.translate(move);
    stale_ += QTransform::fromScale(1 / ratio, 1 / ratio).map(uncovered);
    stale_ &= QRect(QPoint(0, 0), size);
  }
  scroll_ = scroll;
  transform_ = transform;
  if (stale_.isEmpty()) return;
  followShown();
  // The painting view maps exactly as the shown one, so the stale part of its viewport is the
  // stale part of the picture.
  const QRegion stale = std::exchange(stale_, QRegion());
  // A pan leaves a strip along one side and one along the other: painted apart, each layer paints
  // only its strip instead of the box around both. Many small parts are painted as one.
  constexpr int kPartsPaintedApart = 8;
  if (stale.rectCount() <= kPartsPaintedApart) {
    for (const QRect& part : stale) painter_->viewport()->render(&pixmap_, part.topLeft(), QRegion(part), QWidget::RenderFlags());
  } else {
    painter_->viewport()->render(&pixmap_, stale.boundingRect().topLeft(), stale, QWidget::RenderFlags());
  }
}

void CanvasPicture::paint(QPainter& painter, const QRegion& region) {
  paintStale();
  const qreal ratio = pixmap_.devicePixelRatio();
  for (const QRect& rect : region) {
    painter.drawPixmap(rect, pixmap_, QRectF(QPointF(rect.topLeft()) * ratio, QSizeF(rect.size()) * ratio));
  }
}

}  // namespace velmora
