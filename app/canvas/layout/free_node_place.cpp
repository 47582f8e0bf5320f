#include "app/canvas/layout/free_node_place.h"

#include <QRectF>

namespace velmora {

namespace {
constexpr double kGap = 40;
// Past this many steps the row gives up and the node goes where it was wanted.
constexpr int kMaxSteps = 50;
}  // namespace

QPointF freeNodePlace(QPointF wanted, QSizeF size, const std::vector<MindMapNode>& nodes) {
  QRectF box(wanted, size);
  for (int step = 0; step < kMaxSteps; ++step) {
    const QRectF* blocking = nullptr;
    QRectF other;
    for (const MindMapNode& node : nodes) {
      other = QRectF(node.x(), node.y(), node.width(), node.height());
      if (other.intersects(box)) {
        blocking = &other;
        break;
      }
    }
    if (!blocking) return box.topLeft();
    box.moveLeft(blocking->right() + kGap);
  }
  return wanted;
}

}  // namespace velmora
