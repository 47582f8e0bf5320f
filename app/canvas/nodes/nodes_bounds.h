#pragma once

#include <QRectF>
#include <vector>

#include "app/data/records/mind_map_node.h"

namespace velmora {

// The smallest box (canvas units, rotation ignored) that holds every node; empty for none.
QRectF nodesBounds(const std::vector<MindMapNode>& nodes);

}  // namespace velmora
