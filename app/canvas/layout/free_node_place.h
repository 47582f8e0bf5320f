#pragma once

#include <QPointF>
#include <QSizeF>
#include <vector>

#include "app/data/records/mind_map_node.h"

namespace velmora {

// Where a new node of `size` goes when no pointer names a place (Shift+A from the keys alone):
// its top left at `wanted`, or the first place to the right of it, a gap apart, where its box
// meets none of `nodes`. Nodes made one after the other this way stand in a row instead of one
// hidden under the next.
QPointF freeNodePlace(QPointF wanted, QSizeF size, const std::vector<MindMapNode>& nodes);

}  // namespace velmora
