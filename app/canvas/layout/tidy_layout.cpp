/*
 * Target positions for tidying: linked nodes are grouped, a tree is arranged around its parents,
 * and loose nodes are lined up in a row. The two layouts return top-left corners by id and leave
 * the given nodes unchanged. Places they compute are snapped to multiples of ten, while running
 * offsets stay unsnapped so that rounding does not add up along a row or column.
 */
#include "app/canvas/layout/tidy_layout.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>

namespace velmora {

namespace {

// A child with its centre as it was before any of its siblings moved; the mean and the sorting
// both rely on that.
struct TidyKid {
  const MindMapNode* node;
  QPointF centre;
};

}  // namespace

// Halves round away from zero: 24 gives 20, 25 gives 30 and -25 gives -30.
double snapToTidyGrid(double value) { return 10 * std::round(value / 10); }

// Without a colon the whole entry is the target, because find then returns npos and substr takes
// everything.
std::string connectionTarget(const std::string& entry) { return entry.substr(0, entry.find(':')); }

// Links count in both directions, from connections and parents alike. Groups are numbered from 0,
// and a node without a link to another given node is missing from the result.
std::map<std::string, int> linkGroups(const std::vector<MindMapNode>& nodes) {
  std::set<std::string> ids;
  for (const MindMapNode& node : nodes) ids.insert(node.id());
  std::map<std::string, std::set<std::string>> adjacency;
  std::vector<std::string> entryOrder;
  const auto link = [&](const std::string& a, const std::string& b) {
    if (a == b || !ids.contains(a) || !ids.contains(b)) return;
    for (const std::string* id : {&a, &b}) {
      // Remembers ids in the order they are first linked. The adjacency map is sorted by id, so
      // numbering from it would make the group numbers depend on the ids.
      if (!adjacency.contains(*id)) entryOrder.push_back(*id);
    }
    adjacency[a].insert(b);
    adjacency[b].insert(a);
  };
  for (const MindMapNode& node : nodes) {
    for (const std::string& entry : node.connections()) link(node.id(), connectionTarget(entry));
    if (node.parentId()) link(node.id(), *node.parentId());
  }
  std::map<std::string, int> groups;
  int next = 0;
  for (const std::string& start : entryOrder) {
    if (groups.contains(start)) continue;
    std::vector<std::string> stack{start};
    groups[start] = next;
    while (!stack.empty()) {
      const std::string id = stack.back();
      stack.pop_back();
      for (const std::string& other : adjacency[id]) {
        // emplace fails for a node that already has a group, so each node is stacked once and
        // loops of links come to an end.
        if (groups.emplace(other, next).second) stack.push_back(other);
      }
    }
    ++next;
  }
  return groups;
}

// Works from the parents down: each one lines up its children on the side where they already lie
// on average, and every child takes its subtree along. Nodes on a loop that contains no root have
// no starting point and keep their positions.
std::map<std::string, QPointF> layoutTree(const std::vector<MindMapNode>& treeNodes,
                                          const std::set<std::string>& roots) {
  std::map<std::string, const MindMapNode*> byId;
  std::map<std::string, QPointF> pos;
  for (const MindMapNode& node : treeNodes) {
    byId[node.id()] = &node;
    pos[node.id()] = QPointF(node.x(), node.y());
  }
  std::map<std::string, std::vector<std::string>> children;
  std::set<std::string> hasParent;
  const auto addEdge = [&](const std::string& parent, const std::string& child) {
    // The first edge to reach a child wins, so each node has at most one parent, and a root never
    // gets one.
    if (parent == child || !byId.contains(parent) || !byId.contains(child) || roots.contains(child) ||
        hasParent.contains(child)) {
      return;
    }
    children[parent].push_back(child);
    hasParent.insert(child);
  };
  for (const MindMapNode& node : treeNodes) {
    for (const std::string& entry : node.connections()) addEdge(node.id(), connectionTarget(entry));
    if (node.parentId()) addEdge(*node.parentId(), node.id());
  }

  const std::function<void(const std::string&, QPointF)> moveSubtree = [&](const std::string& id, QPointF by) {
    if (by.isNull()) return;
    std::set<std::string> reached{id};
    std::vector<std::string> stack{id};
    while (!stack.empty()) {
      const std::string at = stack.back();
      stack.pop_back();
      pos[at] += by;
      for (const std::string& kid : children[at]) {
        if (reached.insert(kid).second) stack.push_back(kid);
      }
    }
  };
  const auto centreOf = [&](const std::string& id) {
    const MindMapNode& node = *byId[id];
    return pos[id] + QPointF(node.width() / 2, node.height() / 2);
  };

  std::deque<std::string> queue;
  for (const MindMapNode& node : treeNodes) {
    if (!hasParent.contains(node.id())) queue.push_back(node.id());
  }
  std::set<std::string> visited;
  while (!queue.empty()) {
    const std::string id = queue.front();
    queue.pop_front();
    if (!visited.insert(id).second) continue;
    const std::vector<std::string>& kidIds = children[id];
    if (kidIds.empty()) continue;
    queue.insert(queue.end(), kidIds.begin(), kidIds.end());

    const MindMapNode& parent = *byId[id];
    // The parent has its final place by now, since it was moved when its own parent was handled.
    const QPointF c = centreOf(id);
    std::vector<TidyKid> kids;
    QPointF mean(0, 0);
    for (const std::string& kidId : kidIds) {
      kids.push_back({byId[kidId], centreOf(kidId)});
      mean += kids.back().centre;
    }
    mean /= static_cast<double>(kids.size());
    const double mx = mean.x() - c.x();
    const double my = mean.y() - c.y();
    const double gaps = static_cast<double>(kids.size() - 1) * kTidyGap;
    // A mean offset of (30, -80) gives a row above the parent. Equal offsets give a row, and zero
    // counts as below.
    if (std::abs(my) >= std::abs(mx)) {
      // A row below (or above) the parent.
      const double dir = my >= 0 ? 1 : -1;
      double tallest = 0;
      double total = gaps;
      for (const TidyKid& kid : kids) {
        tallest = std::max(tallest, kid.node->height());
        total += kid.node->width();
      }
      // Children already further away keep their distance; closer ones are moved out until the
      // tallest clears the parent by the gap.
      const double dist = std::max(std::abs(my), parent.height() / 2 + kTidyGap + tallest / 2);
      std::stable_sort(kids.begin(), kids.end(), [](const TidyKid& a, const TidyKid& b) { return a.centre.x() < b.centre.x(); });
      double left = c.x() - total / 2;
      for (const TidyKid& kid : kids) {
        const QPointF target(snapToTidyGrid(left), snapToTidyGrid(c.y() + dir * dist - kid.node->height() / 2));
        // Only the difference to the present place is applied, so descendants keep their
        // arrangement relative to the child until its own turn comes.
        moveSubtree(kid.node->id(), target - pos[kid.node->id()]);
        left += kid.node->width() + kTidyGap;
      }
    } else {
      // A column to the right (or left) of the parent.
      const double dir = mx >= 0 ? 1 : -1;
      double widest = 0;
      double total = gaps;
      for (const TidyKid& kid : kids) {
        widest = std::max(widest, kid.node->width());
        total += kid.node->height();
      }
      const double dist = std::max(std::abs(mx), parent.width() / 2 + kTidyGap + widest / 2);
      // Sorting by the old centres keeps the children in the order they had from top to bottom.
      std::stable_sort(kids.begin(), kids.end(), [](const TidyKid& a, const TidyKid& b) { return a.centre.y() < b.centre.y(); });
      double top = c.y() - total / 2;
      for (const TidyKid& kid : kids) {
        const QPointF target(snapToTidyGrid(c.x() + dir * dist - kid.node->width() / 2), snapToTidyGrid(top));
        moveSubtree(kid.node->id(), target - pos[kid.node->id()]);
        top += kid.node->height() + kTidyGap;
      }
    }
  }
  return pos;
}

// The row starts at the leftmost node's x, keeps the order from left to right and shares one
// centre line, the average of the middles. Middles at 100 and 140 give 120, so a node 40 high gets
// its top at 100.
std::map<std::string, QPointF> layoutRow(const std::vector<MindMapNode>& looseNodes) {
  std::map<std::string, QPointF> targets;
  if (looseNodes.empty()) return targets;
  if (looseNodes.size() == 1) {
    const MindMapNode& only = looseNodes.front();
    targets[only.id()] = QPointF(snapToTidyGrid(only.x()), snapToTidyGrid(only.y()));
    return targets;
  }
  std::vector<const MindMapNode*> sorted;
  double middles = 0;
  for (const MindMapNode& node : looseNodes) {
    sorted.push_back(&node);
    middles += node.y() + node.height() / 2;
  }
  std::stable_sort(sorted.begin(), sorted.end(), [](const MindMapNode* a, const MindMapNode* b) { return a->x() < b->x(); });
  const double centreY = middles / static_cast<double>(looseNodes.size());
  double x0 = sorted.front()->x();
  for (const MindMapNode* node : sorted) {
    targets[node->id()] = QPointF(snapToTidyGrid(x0), snapToTidyGrid(centreY - node->height() / 2));
    x0 += node->width() + kTidyGap;
  }
  return targets;
}

}  // namespace velmora
