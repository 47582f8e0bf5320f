#pragma once

#include <functional>
#include <memory>

#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QRectF>
#include <QRegion>
#include <QTransform>

class QGraphicsView;
class QPainter;

namespace velmora {

// What the canvas view last painted, kept in a picture of the viewport's size. A pan by whole
// pixels shifts the picture and paints only the strip that came into view, and a change in the
// scene paints only where it happened, however many panels float over the view: the window
// system scrolls a widget's pixels only when no sibling covers it, and the toolbar and minimap
// always do, so without the picture every pan step painted the whole canvas again.
//
// The picture is painted by a second view of the same scene that is never shown, so every item
// paints exactly as it would into the shown view; the shown view only copies the picture.
class CanvasPicture {
 public:
  // `background` paints the shown view's background in scene units, as its drawBackground does.
  CanvasPicture(QGraphicsView& shown, std::function<void(QPainter*, const QRectF&)> background);
  ~CanvasPicture();
  CanvasPicture(const CanvasPicture&) = delete;
  CanvasPicture& operator=(const CanvasPicture&) = delete;

  // Paints the whole picture again at the next paint (a new background, grid or palette).
  void invalidate();
  // Copies `region` of the shown viewport from the picture, first painting what went stale.
  void paint(QPainter& painter, const QRegion& region);

 private:
  class PainterView;

  void sceneChanged(const QList<QRectF>& rects);
  QPoint scrollOfShown() const;
  // Brings the painting view to the shown view's size, scene rectangle, transform and scroll.
  void followShown();
  void paintStale();

  QGraphicsView& shown_;
  std::unique_ptr<PainterView> painter_;
  QPixmap pixmap_;
  // The shown view's scroll and transform when the picture was last brought up to date.
  QPoint scroll_;
  QTransform transform_;
  // What must be painted again, in the picture's pixels.
  QRegion stale_;
  bool whole_ = true;
};

}  // namespace velmora
