#pragma once

#include <QPointF>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/data/records/mind_map_node.h"

namespace velmora {

// Space between siblings and between a parent's side and its children.
inline constexpr double kTidyGap = 60;

// The nearest multiple of 10; halves go away from zero (5 → 10, −5 → −10).
double snapToTidyGrid(double value);

// The node a connection entry points at: its first ":"-separated part.
std::string connectionTarget(const std::string& entry);

// The connected parts among the nodes, through connection entries and parent ids that name
// another node of the list, numbered 0, 1, 2 … in the order their first ids met a link. Nodes
// without such a link have no group.
std::map<std::string, int> linkGroups(const std::vector<MindMapNode>& nodes);

// Lays linked nodes out as trees (top-left corners by id): each parent's children go in one
// evenly spaced row or column on the side where they already lie, at least the gap away, and
// take their own subtrees along. Roots never become children; the first edge to a child wins.
std::map<std::string, QPointF> layoutTree(const std::vector<MindMapNode>& treeNodes,
                                          const std::set<std::string>& roots);

// Sets unlinked nodes in one row from the leftmost one, the gap apart, on their mean middle line.
std::map<std::string, QPointF> layoutRow(const std::vector<MindMapNode>& looseNodes);

}  // namespace velmora
