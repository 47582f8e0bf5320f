#pragma once

#include <memory>
#include <vector>

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include "app/data/records/mind_map_node.h"

class QPainter;

namespace velmora {

// The 180 × 120 overview: every node's box and the visible part of the canvas, with the world
// bounds (canvas units) scaled into the map and centred.
struct MinimapPainter {
  static constexpr double kWidth = 180;
  static constexpr double kHeight = 120;

  std::shared_ptr<const std::vector<MindMapNode>> nodes{};
  QRectF worldBounds{};
  QPointF viewOffset{};
  double zoom = 1;
  QSizeF viewportSize{};
  QColor accentColor{};

  // Paints into the 180 × 120 rectangle whose top-left corner is `origin`: the nodes, then the
  // visible part over them. A pan changes only the second, so the map can keep the first.
  void paint(QPainter& painter, const QPointF& origin) const;
  void paintNodes(QPainter& painter, const QPointF& origin) const;
  // Only the nodes whose painted box reaches into `area` (map pixels from the origin).
  void paintNodes(QPainter& painter, const QPointF& origin, const QRectF& area) const;
  // Where the node's box lands in the map, with the pixel its antialiased edge may colour.
  QRectF mapReachOf(const MindMapNode& node, const QPointF& origin) const;
  void paintVisible(QPainter& painter, const QPointF& origin) const;
};

}  // namespace velmora
