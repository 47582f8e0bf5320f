#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include "app/data/records/mind_map_node.h"

class QPainter;

namespace velmora {

// Another member's selection rectangle in canvas units, in that member's colour.
struct PeerMarquee {
  QRectF rect{};
  QColor color{};
  friend bool operator==(const PeerMarquee&, const PeerMarquee&) = default;
};

// Other members' marquees, and an outline around every node another member has selected (with a
// shadow under it while that member drags it). Draws in view pixels.
struct PeerSelectionPainter {
  std::shared_ptr<const std::vector<MindMapNode>> nodes{};
  QPointF viewOffset{};
  double zoom = 1;
  // Node id → whether the member is dragging it.
  std::map<std::string, bool> peerSelections{};
  QColor outlineColor{};
  std::shared_ptr<const std::vector<PeerMarquee>> peerMarquees{};

  void paint(QPainter& painter, const QSizeF& size) const;
  bool peerSelectionNeedsRepaint(const PeerSelectionPainter& old) const;
};

}  // namespace velmora
