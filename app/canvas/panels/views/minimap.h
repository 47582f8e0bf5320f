#pragma once

#include <QPixmap>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/data/records/mind_map_node.h"

namespace velmora {

// The 180 × 120 overview of the brainstorm in the canvas's bottom right corner: every node and
// the part in view. A press, and every step of a drag, centres the view on the point under the
// pointer. It keeps no state; the canvas hands in the view at every rebuild.
class Minimap : public QWidget {
  Q_OBJECT

 public:
  struct Inputs {
    std::shared_ptr<const std::vector<MindMapNode>> nodes{};
    QPointF viewOffset{};
    double zoom = 1;
    QSizeF canvasSize{};
    // Takes the new view offset.
    std::function<void(QPointF)> onCentre{};
  };

  explicit Minimap(Inputs inputs, QWidget* parent = nullptr);

  void setInputs(Inputs inputs);
  const Inputs& inputs() const { return inputs_; }
  // The 180 × 120 box inside the widget, which also holds the room its shadows need.
  QRect boxRect() const;
  QSize sizeHint() const override;
  QRectF bounds() const;
  // Centres the view on the canvas point under a point of the box (box pixels).
  void centreViewAt(QPointF boxPoint);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  // The nodes' part of the map, drawn once for the same nodes and bounds: a pan inside them then
  // draws only the visible part over it.
  const QPixmap& nodesPicture(const QRectF& worldBounds);

  Inputs inputs_;
  // The box around the nodes, for the nodes it was measured on.
  mutable std::shared_ptr<const std::vector<MindMapNode>> measuredNodes_;
  mutable std::optional<QRectF> nodeBounds_;
  struct NodesPicture {
    std::shared_ptr<const std::vector<MindMapNode>> nodes;
    QRectF worldBounds;
    QPixmap pixmap;
  };
  NodesPicture picture_;
};

}  // namespace velmora
