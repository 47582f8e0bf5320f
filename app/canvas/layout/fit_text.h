#pragma once

#include <QSizeF>
#include <optional>
#include <set>
#include <string>

#include "app/data/records/mind_map_node.h"

namespace velmora {

class StateContainer;

// The narrowest and widest box that fitting gives a node.
inline constexpr double kFitTextMinWidth = 80;
inline constexpr double kFitTextMaxWidth = 320;

// The box that holds the node's label on one line per line of text: the widest line plus the
// label's margins and the border, kept within the limits and rounded up to a whole number, and
// the height the node view needs at that width. None for image nodes, which keep their size.
std::optional<QSizeF> fitTextSize(const MindMapNode& node);

// Fits every selected node of the shown brainstorm that is off by half a unit or more, as one
// undo step; true when there was such a node. Ids of other brainstorms' nodes are ignored.
bool fitTextToSelection(StateContainer& container, const std::set<std::string>& selectedIds);

}  // namespace velmora
