#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "app/data/records/mind_map_node.h"

namespace velmora {

class BrainstormCanvasState;
class StateContainer;
struct ColorPreview;

// The pen cursor's canvas point follows the last pointer position while the pen is on, and is
// none while it is off.
void updatePenPointer(BrainstormCanvasState& state);

// Switches the pen on or off; switching it off switches the eraser off too, so the pen comes
// back as a pen.
void togglePenMode(BrainstormCanvasState& state);

// Stores the change of every given node as one undo step.
void applyToSelection(StateContainer& container, const std::vector<MindMapNode>& nodes,
                      const std::function<MindMapNode(const MindMapNode&)>& change);

// Shows a colour on the selected node views before it is picked. With exactly one node
// selected the other members see it too; clearing it tells them the preview ended.
void previewColor(StateContainer& container, BrainstormCanvasState& state, const std::optional<ColorPreview>& preview);

}  // namespace velmora
