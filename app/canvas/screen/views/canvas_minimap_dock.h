#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

#include "app/canvas/panels/views/minimap.h"

class QWidget;

namespace velmora {

// Holds the minimap 16 px from the canvas area's right and bottom edges while the shown
// brainstorm has nodes, and keeps it there when the area changes size.
class CanvasMinimapDock : public QObject {
  Q_OBJECT

 public:
  static constexpr int kEdgeGap = 16;

  CanvasMinimapDock(QWidget* area, std::function<void(QPointF)> jumpViewTo);

  // The view of this build; hidden when `shown` is false.
  void refresh(bool shown, std::shared_ptr<const std::vector<MindMapNode>> nodes, QPointF viewOffset, double zoom,
               QSizeF canvasSize);
  Minimap* minimap() const { return minimap_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void place();

  QWidget* area_;
  std::function<void(QPointF)> jumpViewTo_;
  Minimap* minimap_;
};

}  // namespace velmora
