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

#include "app/canvas/screen/views/pool_thread_painting.h"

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
      repaintArea(*area);
    } else {
      update();
    }
  }
  // Repaints only `area` (scene units). Once anything listens to the scene's changes (the view's
  // picture does), an item's own update of a part marks all of the item, which for a layer is
  // the whole canvas; the scene's update of the part marks just that.
  void repaintArea(const QRectF& area) {
    if (area.isEmpty()) return;
    if (!scene() || cacheMode() != NoCache) {
      update(area);
      return;
    }
    scene()->update(mapRectToScene(area));
  }
  void clearPainter() {
    if (!painter_) return;
    painter_.reset();
    update();
  }
  const std::optional<Painter>& painter() const { return painter_; }

  // For painters of many long strokes that touch nothing but their inputs (see paintOnPoolThread).
  void strokeOnPoolThread() { onPoolThread_ = true; }

  QRectF boundingRect() const override { return reach_; }
  // Nothing to hit: the layers above the node views let every press and hover through.
  QPainterPath shape() const override { return {}; }

  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override {
    if (!painter_) return;
    // Painted only for a view (a scene render without one gets nothing).
    const QGraphicsView* view = viewOf(widget);
    if (!view) return;
    painter->save();
    // The painter draws in view pixels: the view's own transform is taken off what the painter
    // has, which leaves the shift into the picture painted (none when painting the viewport).
    const QTransform toView = view->viewportTransform();
    const QTransform world = painter->worldTransform();
    // Nothing outside the view is ever shown, and a layer spans the whole canvas.
    const QSizeF size(view->viewport()->size());
    const QRectF exposed = toView.mapRect(option->exposedRect) & QRectF(QPointF(0, 0), size);
    painter->setTransform(QTransform::fromTranslate(world.dx() - toView.dx(), world.dy() - toView.dy()));
    if constexpr (requires { painter_->paint(*painter, QSizeF(), std::optional<QRectF>()); }) {
      if (onPoolThread_) {
        const QRect area = exposed.toAlignedRect();
        velmora::paintOnPoolThread(*painter, area, [&](QPainter& inPicture) {
          painter_->paint(inPicture, size, std::optional<QRectF>(QRectF(area)));
        });
      } else {
        painter_->paint(*painter, size, std::optional<QRectF>(exposed));
      }
    } else {
      painter_->paint(*painter, size);
    }
    painter->restore();
  }

 private:
  static const QGraphicsView* viewOf(const QWidget* viewport) {
    return viewport ? qobject_cast<const QGraphicsView*>(viewport->parentWidget()) : nullptr;
  }

  QRectF reach_;
  std::optional<Painter> painter_;
  bool onPoolThread_ = false;
};

}  // namespace velmora
