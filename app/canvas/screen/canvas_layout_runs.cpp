/*
 * Runs the canvas layouts: tidy glides nodes to computed targets, spread pushes nodes apart step
 * by step, and optimizeConnections applies its result at once. Tidy and spread share the one timer
 * and the running flag in the state's layoutRun, so neither starts while the other is marked
 * running. Each keeps its data in a run object shared with its timer callback. A finished tidy
 * glide hands its nodes to spreadNodes, whose end callback closes the tidy's undo edit.
 */
#include "app/canvas/screen/canvas_layout_runs.h"

#include <QEasingCurve>
#include <QPointF>
#include <memory>
#include <utility>

#include "app/canvas/layout/spread_layout.h"
#include "app/canvas/layout/tidy_layout.h"
#include "app/model/canvas/canvas_undo_provider.h"
#include "app/model/canvas/mind_map_nodes_notifier.h"
#include "app/canvas/screen/brainstorm_canvas_state.h"
#include "app/core/state_container.h"

namespace velmora {

namespace {

// Opened in tidySelection and closed by the callback given to spreadNodes, so it spans the glide
// and the spread that follows.
constexpr const char* kTidyEditKey = "tidy";
// The spread stores over many timer ticks: its step stays open until the last of them.
constexpr const char* kSpreadEditKey = "spread";

// The working data of one tidy, alive as long as its tick is scheduled.
struct TidyRun {
  // Copies from the start of the run; their own x and y do not follow the glide.
  std::vector<MindMapNode> members;
  // Result of linkGroups; a member without an entry here counts as loose.
  std::map<std::string, int> groups;
  // The selected id when exactly one is selected, otherwise empty.
  std::set<std::string> roots;
  std::set<std::string> looseIds;
  // Targets and starts both hold an entry for each member before the timer starts, which the at()
  // lookups in tidyTick rely on.
  std::map<std::string, QPointF> targets;
  std::map<std::string, QPointF> starts;
  int counter = 0;
};

// Data of one spread, kept alive by the timer callback that shares it. The positions being worked
// on live in pos, while nodes and starts keep the values from the beginning.
struct SpreadRun {
  std::vector<MindMapNode> nodes;
  std::optional<std::map<std::string, int>> groups;
  std::set<std::string> fixed;
  std::function<void()> whenDone;
  std::map<std::string, QPointF> starts;
  std::map<std::string, QPointF> pos;
  int iteration = 0;
};

// Ease in and out: slow at both ends of the glide.
const QEasingCurve& tidyGlideCurve() {
  // Built once and reused for each frame. The segment ends at (1, 1), as a spline easing curve
  // must.
  static const QEasingCurve curve = [] {
    QEasingCurve c(QEasingCurve::BezierSpline);
    c.addCubicBezierSegment(QPointF(0.645, 0.045), QPointF(0.355, 1.0), QPointF(1, 1));
    return c;
  }();
  return curve;
}

// The selected node and all that its outgoing connections and its child nodes reach, depth
// first; incoming connections and the node's own parent do not count.
void growToBranch(std::set<std::string>& chosen, const std::vector<MindMapNode>& nodes,
                  const std::map<std::string, const MindMapNode*>& byId) {
  std::vector<std::string> stack(chosen.begin(), chosen.end());
  while (!stack.empty()) {
    const std::string id = stack.back();
    stack.pop_back();
    const auto found = byId.find(id);
    // The start set or a target may name an id that is not among the given nodes; it has nothing
    // to follow.
    if (found == byId.end()) continue;
    for (const std::string& entry : found->second->connections()) {
      const std::string target = connectionTarget(entry);
      // Only a newly inserted id is pushed, so cycles end: with A to B and B to A, A is already
      // chosen when B is visited.
      if (byId.contains(target) && chosen.insert(target).second) stack.push_back(target);
    }
    for (const MindMapNode& node : nodes) {
      if (node.parentId() == id && chosen.insert(node.id()).second) stack.push_back(node.id());
    }
  }
}

// After the glide: the children that still overlap are pushed apart inside their own tree, while
// the roots, the loose nodes and the tops of the trees stay where tidy put them.
void spreadTidiedChildren(StateContainer& container, BrainstormCanvasState& state, const TidyRun& run) {
  std::set<std::string> ids;
  for (const MindMapNode& member : run.members) ids.insert(member.id());
  std::vector<MindMapNode> placed;
  // Read afresh because run.members still hold the positions from before the glide.
  for (const MindMapNode& node : container.read(nodesProvider)) {
    if (ids.contains(node.id())) placed.push_back(node);
  }
  // Ids that another placed node connects to, or whose parent is placed. With A connected to B and
  // C, B and C are linked and may move, while A is not and gets fixed below.
  std::set<std::string> linked;
  for (const MindMapNode& node : placed) {
    for (const std::string& entry : node.connections()) {
      const std::string target = connectionTarget(entry);
      if (ids.contains(target)) linked.insert(target);
    }
    if (node.parentId() && ids.contains(*node.parentId())) linked.insert(node.id());
  }
  std::set<std::string> fixed = run.roots;
  fixed.insert(run.looseIds.begin(), run.looseIds.end());
  for (const MindMapNode& node : placed) {
    if (!linked.contains(node.id())) fixed.insert(node.id());
  }
  // The callback runs when the spread ends, or at once when fewer than two nodes were placed, so
  // the tidy edit is closed in both cases.
  spreadNodes(container, state, std::move(placed), run.groups, std::move(fixed),
              [&container] { container.notifier(canvasUndoProvider).endEdit(kTidyEditKey); });
}

void tidyTick(StateContainer& container, BrainstormCanvasState& state, TidyRun& run) {
  ++run.counter;
  // The last frame lands on the targets exactly, whatever the curve's rounding.
  const double t = run.counter >= kTidyTicks
                       ? 1.0
                       : tidyGlideCurve().valueForProgress(static_cast<double>(run.counter) / kTidyTicks);
  std::vector<MindMapNode> frame;
  frame.reserve(run.members.size());
  for (const MindMapNode& member : run.members) {
    const QPointF from = run.starts.at(member.id());
    const QPointF to = run.targets.at(member.id());
    // Interpolated from the start position, not from the previous frame, so rounding does not add
    // up. From x 100 to 300, t = 0.5 gives 200.
    const QPointF at = from + (to - from) * t;
    frame.push_back(member.copyWith({.x = at.x(), .y = at.y()}));
  }
  MindMapNodesNotifier& nodes = container.notifier(nodesProvider);
  // Frames change the nodes in memory only; the positions are stored once, by moveNodes after the
  // last frame.
  nodes.replaceNodesInMemory(frame);
  if (run.counter < kTidyTicks) return;

  state.layoutRun().timer().cancel();
  std::vector<MindMapNodesNotifier::NodePosition> landed;
  landed.reserve(run.members.size());
  for (const MindMapNode& member : run.members) {
    const QPointF to = run.targets.at(member.id());
    landed.push_back({member.id(), to.x(), to.y()});
  }
  nodes.moveNodes(landed);
  if (!state.isShown()) return;
  // Must come before the spread, because spreadNodes returns at once while a run is marked
  // running.
  state.update([&] { state.layoutRun().setRunning(false); });
  spreadTidiedChildren(container, state, run);
}

// Compares exactly, since QPointF's own == is fuzzy and could take a tiny move for none.
bool samePoint(const QPointF& a, const QPointF& b) { return a.x() == b.x() && a.y() == b.y(); }

void endSpread(StateContainer& container, BrainstormCanvasState& state, SpreadRun& run) {
  state.layoutRun().timer().cancel();
  std::vector<MindMapNodesNotifier::NodePosition> landed;
  landed.reserve(run.nodes.size());
  for (const MindMapNode& node : run.nodes) {
    const QPointF at = run.pos.at(node.id());
    landed.push_back({node.id(), at.x(), at.y()});
  }
  // Stores each node's final position, including moves made since the last periodic store.
  container.notifier(nodesProvider).moveNodes(landed);
  if (state.isShown()) state.update([&] { state.layoutRun().setRunning(false); });
  // The spread's edit closes before whenDone runs, so a tidy's outer edit ends after the inner
  // one.
  container.notifier(canvasUndoProvider).endEdit(kSpreadEditKey);
  if (run.whenDone) run.whenDone();
}

void spreadTick(StateContainer& container, BrainstormCanvasState& state, SpreadRun& run) {
  // The run ends on a tick of its own, without another layout step, whether the limit was reached
  // by counting or set early below.
  if (run.iteration >= kSpreadMaxIterations) {
    endSpread(container, state, run);
    return;
  }
  const SpreadIteration step = spreadIteration(run.nodes, run.pos, run.groups, run.fixed);
  for (const auto& [id, delta] : step.delta) run.pos[id] += delta;
  // Stores now and then instead of on each tick; iteration 0 qualifies too, so the first step is
  // stored at once. Nodes still exactly at their start are left out.
  if (run.iteration % kSpreadStoreEvery == 0) {
    std::vector<MindMapNodesNotifier::NodePosition> moved;
    for (const MindMapNode& node : run.nodes) {
      const QPointF at = run.pos.at(node.id());
      if (!samePoint(at, run.starts.at(node.id()))) moved.push_back({node.id(), at.x(), at.y()});
    }
    container.notifier(nodesProvider).moveNodes(moved);
  }
  ++run.iteration;
  // When a step finds nothing more to do and the minimum is reached, the counter jumps to the
  // maximum and the next tick ends the run.
  if (!step.found && run.iteration >= kSpreadMinIterations) run.iteration = kSpreadMaxIterations;
}

}  // namespace

void tidySelection(StateContainer& container, BrainstormCanvasState& state, const std::vector<MindMapNode>& nodes) {
  if (state.layoutRun().running()) return;
  if (state.selection().ids().empty()) {
    state.showPlainMessage(kTidyNeedsSelection);
    return;
  }
  std::map<std::string, const MindMapNode*> byId;
  for (const MindMapNode& node : nodes) byId.emplace(node.id(), &node);
  std::set<std::string> chosen;
  for (const std::string& id : state.selection().ids()) {
    // Drops selected ids that are not among the given nodes, such as those of another brainstorm.
    if (byId.contains(id)) chosen.insert(id);
  }
  // A single node stands for its whole branch; a larger selection is tidied just as it was chosen.
  if (chosen.size() == 1) growToBranch(chosen, nodes, byId);

  auto run = std::make_shared<TidyRun>();
  for (const MindMapNode& node : nodes) {
    if (chosen.contains(node.id())) run->members.push_back(node);
  }
  run->groups = linkGroups(run->members);
  // Returns before beginEdit, so a run with nothing to arrange leaves no edit open.
  if (run->members.size() < 2) return;
  std::vector<MindMapNode> treeNodes;
  std::vector<MindMapNode> looseNodes;
  for (const MindMapNode& member : run->members) {
    if (run->groups.contains(member.id())) {
      treeNodes.push_back(member);
    } else {
      looseNodes.push_back(member);
      run->looseIds.insert(member.id());
    }
  }
  if (state.selection().ids().size() == 1) run->roots = state.selection().ids();

  container.notifier(canvasUndoProvider).beginEdit(kTidyEditKey);
  // A lone tree node has nothing to be arranged with and keeps its place.
  if (treeNodes.size() >= 2) {
    run->targets = layoutTree(treeNodes, run->roots);
  } else {
    for (const MindMapNode& node : treeNodes) run->targets[node.id()] = QPointF(node.x(), node.y());
  }
  // Loose nodes are laid out separately as a row, and their targets join those of the tree.
  for (const auto& [id, at] : layoutRow(looseNodes)) run->targets[id] = at;
  for (const MindMapNode& member : run->members) {
    run->starts[member.id()] = QPointF(member.x(), member.y());
    // Every member glides to a target; one that no layout placed keeps its own place.
    run->targets.try_emplace(member.id(), member.x(), member.y());
  }

  state.update([&] { state.layoutRun().setRunning(true); });
  state.layoutRun().timer().cancel();
  state.layoutRun().timer().start(kLayoutTickMs, [&container, &state, run] { tidyTick(container, state, *run); });
}

void spreadNodes(StateContainer& container, BrainstormCanvasState& state, std::vector<MindMapNode> nodes,
                 std::optional<std::map<std::string, int>> groups, std::set<std::string> fixed,
                 std::function<void()> whenDone) {
  if (state.layoutRun().running()) return;
  if (nodes.size() < 2) {
    // The caller's follow-up still has to run, since a tidy depends on it to close its edit.
    if (whenDone) whenDone();
    return;
  }
  container.notifier(canvasUndoProvider).beginEdit(kSpreadEditKey);
  state.update([&] { state.layoutRun().setRunning(true); });
  auto run = std::make_shared<SpreadRun>();
  for (const MindMapNode& node : nodes) {
    // try_emplace keeps the first position should an id occur twice.
    run->starts.try_emplace(node.id(), node.x(), node.y());
  }
  run->pos = run->starts;
  run->nodes = std::move(nodes);
  run->groups = std::move(groups);
  run->fixed = std::move(fixed);
  run->whenDone = std::move(whenDone);
  state.layoutRun().timer().cancel();
  state.layoutRun().timer().start(kLayoutTickMs, [&container, &state, run] { spreadTick(container, state, *run); });
}

void optimizeConnections(StateContainer& container, BrainstormCanvasState& state,
                         const std::vector<MindMapNode>& nodes) {
  std::vector<MindMapNode> changed = optimizedNodes(nodes, state.selection().ids());
  // Leaves before the snapshot, so a run that improves nothing adds no undo step.
  if (changed.empty()) return;
  container.notifier(canvasUndoProvider).pushUndoSnapshot();
  MindMapNodesNotifier& holder = container.notifier(nodesProvider);
  holder.updateNodes(changed);
  // The selected connection may have been changed by the update, so its selection is dropped.
  state.update([&] { state.connectionSelection().clear(); });
}

}  // namespace velmora
