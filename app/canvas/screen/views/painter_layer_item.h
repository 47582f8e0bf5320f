#pragma once

#include <optional>
#include <utility>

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
    const bool repaint = !painter_ || (next.*NeedsRepaint)(*painter_);
    // A painter that can tell where it changed (scene units) repaints only there.
    std::optional<QRectF> area;
    if constexpr (requires { next.changedArea(next); }) {
      if (repaint && painter_) area = next.changedArea(*painter_);
    }
    painter_ = std::move(next);
    if (!repaint) return;
    if (area) {
      if (!area->isEmpty()) update(*area);
    } else {
      update();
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
  // shifts, so a pan frame paints only the strip that came into view; drawing the picture costs
  // one copy however many curves it holds.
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
    // Nothing outside the view is ever shown; a layer spans the whole canvas, and the cache asks
    // for all of it when it paints anew.
    const QSizeF size(view->viewport()->size());
    const QRectF exposed = toView.mapRect(option->exposedRect) & QRectF(QPointF(0, 0), size);
    painter->setTransform(QTransform::fromTranslate(world.dx() - toView.dx(), world.dy() - toView.dy()));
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
