#pragma once

#include <QPointF>

#include "app/canvas/screen/brainstorm_canvas_state.h"
#include "app/data/records/mind_map_node.h"

namespace velmora {

// Whether the node's unrotated box on screen holds the point, edges included. Presses and taps
// ask this to tell "on a node" from "on the empty canvas".
inline bool screenBoxContains(const MindMapNode& node, const BrainstormCanvasState& state, const QPointF& p) {
  const QPointF topLeft = state.toScreen(QPointF(node.x(), node.y()));
  const double w = node.width() * state.view().scale();
  const double h = node.height() * state.view().scale();
  return p.x() >= topLeft.x() && p.x() <= topLeft.x() + w && p.y() >= topLeft.y() && p.y() <= topLeft.y() + h;
}

}  // namespace velmora
