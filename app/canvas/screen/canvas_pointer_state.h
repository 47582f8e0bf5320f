#pragma once

#include <map>
#include <optional>
#include <string>

#include <QPointF>

#include "app/canvas/nodes/connection_route.h"
#include "app/canvas/nodes/node_geometry.h"
#include "app/canvas/screen/canvas_state_group.h"
#include "app/canvas/screen/value_notifier.h"

namespace velmora {

// The pointer over the canvas area (screen points): where it was last, where it went down, a
// pan it drives, the connection under it, a file dragged over the area, and the boxes a local
// gesture moves right now. Its signal tells what shows: a pan starting or ending, the hovered
// connection, a file over the area. The pointer's own moves show only through the view and the
// pen's pointer, so they set their fields without it.
class CanvasPointerState : public CanvasStateGroup {
 public:
  using CanvasStateGroup::CanvasStateGroup;

  const QPointF& last() const { return last_; }
  // False until the pointer first moves over or presses on the canvas: last() means nothing yet.
  bool seen() const { return seen_; }
  const std::optional<QPointF>& downAt() const { return downAt_; }
  bool panning() const { return panning_; }
  const QPointF& panAnchor() const { return panAnchor_; }
  const std::optional<ConnectionRoute>& hoveredConnection() const { return hoveredConnection_; }
  bool fileDragOver() const { return fileDragOver_; }
  // Boxes (canvas units) of nodes that a local gesture changes right now; empty exactly while
  // no such gesture runs. Its painters listen to it directly.
  ValueNotifier<std::map<std::string, NodeBox>>& liveNodeRects() { return liveNodeRects_; }
  const ValueNotifier<std::map<std::string, NodeBox>>& liveNodeRects() const { return liveNodeRects_; }

  void moveTo(const QPointF& p);
  // The pointer moved over or pressed on the canvas: from now on last() means something.
  void setSeen();
  void pressAt(const QPointF& p);
  // A pan driven by the pointer from a global point; the anchor follows each step.
  void startPan(const QPointF& anchor);
  void setPanAnchor(const QPointF& anchor);
  void endPan();
  void hoverConnection(const std::optional<ConnectionRoute>& route);
  void setFileDragOver(bool over);

 private:
  QPointF last_{0, 0};
  bool seen_ = false;
  std::optional<QPointF> downAt_;
  bool panning_ = false;
  QPointF panAnchor_{0, 0};
  std::optional<ConnectionRoute> hoveredConnection_;
  bool fileDragOver_ = false;
  ValueNotifier<std::map<std::string, NodeBox>> liveNodeRects_;
};

}  // namespace velmora
