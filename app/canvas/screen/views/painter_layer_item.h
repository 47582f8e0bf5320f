#pragma once

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainter>
#include <QPainterPath>
#include <QSizeF>
#include <QStyleOptionGraphicsItem>
#include <QWidget>

namespace velmora {

// A full-size layer of the brainstorm scene that one painter draws in view pixels: the view
// transform is reset while it paints, so its line widths, dashes and dot radii are pixels at
// every zoom. It takes no pointer events and repaints only when the painter's repaint test
// against the previous painter says so, or when told to (its notifiers).
template <class Painter, bool (Painter::*NeedsRepaint)(const Painter&) const>
class PainterLayerItem : public QGraphicsItem {
 public:
  // Covers the whole scene, as far as the canvas reaches.
  explicit PainterLayerItem(const QRectF& sceneReach) : reach_(sceneReach) {
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
    setFlag(QGraphicsItem::ItemHasNoContents, false);
    // The exposed part of the layer lets a painter skip what would land outside it.
    setFlag(QGraphicsItem::ItemUsesExtendedStyleOption, true);
  }

  void setPainter(Painter next) {
    if constexpr (requires { next.changedPieces(next); }) {
      // A painter that tells what changed repaints those parts only.
      if (painter_) {
        const auto pieces = next.changedPieces(*painter_);
        painter_ = std::move(next);
        if (pieces) {
          updateViewRects(*pieces);
        } else {
          update();
        }
        return;
      }
    }
    const bool repaint = !painter_ || (next.*NeedsRepaint)(*painter_);
    painter_ = std::move(next);
    if (repaint) update();
  }
  // Repaints the parts of the layer under the rectangles of view pixels.
  void updateViewRects(const std::vector<QRectF>& rects) {
    const QGraphicsView* view = firstView();
    if (!view) {
      if (!rects.empty()) update();
      return;
    }
    // Only what the view shows: the cache holds no more.
    const QRectF port = QRectF(QPointF(0, 0), QSizeF(view->viewport()->size())).adjusted(-2, -2, 2, 2);
    std::vector<QRectF> shown;
    for (const QRectF& rect : rects) {
      const QRectF part = rect.intersected(port);
      if (!part.isEmpty()) shown.push_back(part);
    }
    // The view repaints the box around them; the cache paints again what they cover, clipped to
    // them. Neighbours in the list lie along one curve: joined in a few groups, the clip stays
    // simple.
    constexpr std::size_t kMostRects = 24;
    const std::size_t group = std::max<std::size_t>(1, (shown.size() + kMostRects - 1) / kMostRects);
    const QTransform toScene = view->viewportTransform().inverted();
    for (std::size_t first = 0; first < shown.size(); first += group) {
      QRectF box;
      for (std::size_t i = first; i < std::min(shown.size(), first + group); ++i) box |= shown[i];
      update(toScene.mapRect(QRectF(box.toAlignedRect().adjusted(-1, -1, 1, 1))));
    }
  }

  void clearPainter() {
    if (!painter_) return;
    painter_.reset();
    update();
  }
  const std::optional<Painter>& painter() const { return painter_; }

  QRectF boundingRect() const override { return reach_; }
  // Nothing to hit: the layers above the node views let every press and hover through.
  QPainterPath shape() const override { return {}; }

  // Keeps what the layer painted in a picture of the view's size that a pan by whole pixels
  // shifts, so a frame repaints only the strip that came into view and the parts that were told
  // to change; drawing the picture costs one copy however many curves it holds.
  void cacheInView() { setCacheMode(QGraphicsItem::DeviceCoordinateCache); }

  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override {
    if (!painter_) return;
    // The cache paints without a widget; anything else without one (a scene render) gets nothing.
    const QGraphicsView* view = cacheMode() == NoCache ? viewOf(widget) : firstView();
    if (!view) return;
    painter->save();
    // The painter draws in view pixels: the view's own transform is taken off what the painter
    // has, which leaves the shift into the cache's picture (none when painting the viewport).
    const QTransform toView = view->viewportTransform();
    const QTransform world = painter->worldTransform();
    const QRectF exposed = toView.mapRect(option->exposedRect);
    painter->setTransform(QTransform::fromTranslate(world.dx() - toView.dx(), world.dy() - toView.dy()));
    const QSizeF size(view->viewport()->size());
    if constexpr (requires { painter_->paint(*painter, QSizeF(), std::optional<QRectF>()); }) {
      painter_->paint(*painter, size, std::optional<QRectF>(exposed));
    } else {
      painter_->paint(*painter, size);
    }
    painter->restore();
  }

 private:
  static const QGraphicsView* viewOf(const QWidget* viewport) {
    return viewport ? qobject_cast<const QGraphicsView*>(viewport->parentWidget()) : nullptr;
  }
  const QGraphicsView* firstView() const {
    return scene() && !scene()->views().isEmpty() ? scene()->views().first() : nullptr;
  }

  QRectF reach_;
  std::optional<Painter> painter_;
};

}  // namespace velmora
