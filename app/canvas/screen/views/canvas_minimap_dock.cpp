/*
 * Feeds the minimap the nodes and view of each refresh, passes the offsets it reports on to the
 * page, and places it anew on a refresh or when the area resizes.
 */
#include "app/canvas/screen/views/canvas_minimap_dock.h"

#include <QEvent>
#include <QWidget>

namespace velmora {

CanvasMinimapDock::CanvasMinimapDock(QWidget* area, std::function<void(QPointF)> jumpViewTo)
    : QObject(area), area_(area), jumpViewTo_(std::move(jumpViewTo)), minimap_(new Minimap({}, area)) {
  minimap_->hide();
  area_->installEventFilter(this);
}

void CanvasMinimapDock::refresh(bool shown, std::shared_ptr<const std::vector<MindMapNode>> nodes, QPointF viewOffset,
                                double zoom, QSizeF canvasSize) {
  if (!shown) {
    minimap_->hide();
    return;
  }
  minimap_->setInputs({.nodes = std::move(nodes),
                       .viewOffset = viewOffset,
                       .zoom = zoom,
                       .canvasSize = canvasSize,
                       .onCentre = [this](QPointF offset) {
                         if (jumpViewTo_) jumpViewTo_(offset);
                       }});
  place();
  // Raised only when it comes into view, so later refreshes leave the stacking order alone.
  if (!minimap_->isVisible()) {
    minimap_->show();
    minimap_->raise();
  }
}

bool CanvasMinimapDock::eventFilter(QObject* watched, QEvent* event) {
  if (watched == area_ && event->type() == QEvent::Resize) place();
  return QObject::eventFilter(watched, event);
}

void CanvasMinimapDock::place() {
  minimap_->resize(minimap_->sizeHint());
  const QRect box = minimap_->boxRect();
  // The drawn box, not the widget, keeps the gap. QRect's right() is its last pixel, hence the 1:
  // with an area 1000 wide and right() 199, x is 784 and the box ends at pixel 983.
  minimap_->move(area_->width() - kEdgeGap - box.right() - 1, area_->height() - kEdgeGap - box.bottom() - 1);
}

}  // namespace velmora
