#pragma once

#include <vector>

#include <QPointF>
#include <QRectF>

#include "app/data/records/mind_map_node.h"

namespace velmora {

class BrainstormCanvasState;
class StateContainer;

// The selected nodes of the holder (as stored), in list order.
std::vector<MindMapNode> selectedNodes(StateContainer& container, const BrainstormCanvasState& state);
// At least one node is selected and every selected node is a pen stroke.
bool selectionIsAllPen(StateContainer& container, const BrainstormCanvasState& state);

// The selection frame is shown: more than one node selected, or only pen strokes and not a single
// free curve (whose knots are edited instead).
bool selectionFrameShown(StateContainer& container, const BrainstormCanvasState& state);
// The frame box with its handles covers the screen point.
bool selectionFrameCovers(StateContainer& container, const BrainstormCanvasState& state, const QPointF& screenPoint);

// The nodes of a multi-selection scaled by `factor` (clamped to 0.2..5) about the centre of
// their bounding box. Sizes stay within 40..800 × 30..600 (pen strokes 1..800 × 1..600); positions
// are not clamped.
std::vector<MindMapNode> scaledAboutCentre(const std::vector<MindMapNode>& nodes, double factor);

// Moving or scaling the whole selection through the selection frame: the nodes change in memory
// on every step, always from the snapshot taken at the start, and are stored at the end as one
// undo step under the edit transaction "multi".
class MultiTransform {
 public:
  MultiTransform(StateContainer& container, BrainstormCanvasState& state);

  void startMultiTransform();
  // `delta` in screen pixels from the start of the drag.
  void moveMultiTransform(const QPointF& delta);
  // `factor` relative to the size at the start of the drag.
  void scaleMultiTransform(double factor);
  void endMultiTransform();

 private:
  StateContainer& container_;
  BrainstormCanvasState& state_;
};

}  // namespace velmora
