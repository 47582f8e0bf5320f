#pragma once

#include <optional>
#include <utility>

#include <QGraphicsItem>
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
    painter_ = std::move(next);
    if (repaint) update();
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

  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override {
    if (!painter_ || !widget) return;
    painter->save();
    const QRectF exposed = painter->worldTransform().mapRect(option->exposedRect);
    painter->resetTransform();
    if constexpr (requires { painter_->paint(*painter, QSizeF(), std::optional<QRectF>()); }) {
      painter_->paint(*painter, QSizeF(widget->size()), std::optional<QRectF>(exposed));
    } else {
      painter_->paint(*painter, QSizeF(widget->size()));
    }
    painter->restore();
  }

 private:
  QRectF reach_;
  std::optional<Painter> painter_;
};

}  // namespace velmora
