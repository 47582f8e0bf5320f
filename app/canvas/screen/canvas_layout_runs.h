#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/data/records/mind_map_node.h"

namespace velmora {

class BrainstormCanvasState;
class StateContainer;

// The canvas's animated layout tools. Each run keeps its working data in the tick that the
// state's layoutTimer calls every kLayoutTickMs; `layoutRunning` is on while one runs, and
// neither tidy nor spread starts meanwhile.
inline constexpr int kLayoutTickMs = 22;
inline constexpr int kTidyTicks = 14;
inline constexpr int kSpreadStoreEvery = 3;
inline constexpr int kSpreadMinIterations = 4;

inline constexpr const char* kTidyNeedsSelection =
    "Tidy up: select nodes first – one node tidies up its whole branch";

// Lays out the selected nodes among `nodes` (one selected node takes its whole branch along):
// the nodes glide to their places in memory, are stored once at the end, and the children that
// still overlap are then spread apart. The whole tidy is one undo step, none when nothing moved.
// Without a selection it only tells the user to select nodes first.
void tidySelection(StateContainer& container, BrainstormCanvasState& state, const std::vector<MindMapNode>& nodes);

// Pushes overlapping nodes apart, and nodes off the curves of connections through them, in
// iterations until nothing is found any more (at least 4, at most 40), storing the moved nodes
// every third iteration and every node at the end. With groups only nodes of one group push
// each other; fixed nodes never move. `whenDone` runs at the end, or at once with fewer than
// two nodes; a spread that cannot start because a layout runs does not run it.
void spreadNodes(StateContainer& container, BrainstormCanvasState& state, std::vector<MindMapNode> nodes,
                 std::optional<std::map<std::string, int>> groups = std::nullopt, std::set<std::string> fixed = {},
                 std::function<void()> whenDone = {});

// Lets every connection of `nodes` (with a selection: those from or to a selected node) leave
// toward its target, as one undo step; none when nothing changes.
void optimizeConnections(StateContainer& container, BrainstormCanvasState& state,
                         const std::vector<MindMapNode>& nodes);

}  // namespace velmora
