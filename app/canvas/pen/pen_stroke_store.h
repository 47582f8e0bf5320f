#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <QPointF>

#include "app/canvas/painters/strokes_painter.h"
#include "app/data/records/mind_map_node.h"

namespace velmora {

class StateContainer;

// The pen's writes to the node holder.

// Stores the shape as a pen node of the selected brainstorm in the pen's colour and width, as
// one undo step, and counts the drawing. None, with nothing stored, for a viewer, without a
// selected brainstorm or for fewer than two points.
std::optional<MindMapNode> addPenStroke(StateContainer& container, const RecognizedShape& shape,
                                        std::int64_t colorIndex, double strokeWidth);

// The edit transaction of one drag of a pen node: the whole drag is one undo step.
std::string strokeMoveTransaction(const std::string& nodeId);

// Moves the stored pen node by `delta` (canvas units) inside its drag's transaction. False when
// the holder has no such node.
bool movePenStroke(StateContainer& container, const std::string& nodeId, const QPointF& delta);

}  // namespace velmora
