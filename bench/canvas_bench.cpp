// The brainstorm page at 50, 500 and 5,000 nodes (each with a sided connection to its neighbour
// in the next row, as the page writes it, and a plain link to the next node), laid out as a map
// grows: rows of nodes a little out of line, so the view in the middle holds about as many nodes
// and as much curve at every size: what one offscreen step of a 1280 × 720 view costs after a
// pan, a one-node drag move, a connection drag move, a move of up to 100 selected nodes, a paste
// of up to 100 nodes, one node stored through its holder and a pen's hover move, with an empty
// canvas's pan as the floor; then, with every node in view (Fit), a pan step and a zoom step; a
// move of every node as one undo step, its undo and its redo; and one node created through its
// holder. A step is what the window system gets: the page's build and the
// repaint of what changed; every measured step must reach the viewport with a paint. The ratios
// to 50 nodes come last.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QEvent>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QWidget>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <algorithm>
#include <map>
#include <set>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/model/canvas/canvas_undo_provider.h"
#include "app/model/canvas/mind_map_nodes_notifier.h"
#include "app/canvas/screen/canvas_clipboard.h"
#include "app/canvas/nodes/views/node_view.h"
#include "app/canvas/screen/brainstorm_canvas_state.h"
#include "app/canvas/screen/views/brainstorm_canvas.h"
#include "app/canvas/screen/views/canvas_view.h"
#include "app/core/state_container.h"
#include "app/data/profile/profile_storage.h"
#include "app/data/providers/selection_providers.h"
#include "app/data/records/brainstorm.h"
#include "app/data/repositories/box_accessors.h"

namespace velmora::bench {
namespace {

namespace fs = std::filesystem;

constexpr int kViewWidth = 1280;
constexpr int kViewHeight = 720;
constexpr int kCounts[] = {50, 500, 5000};
// The selection a multi move and a paste take, at most.
constexpr std::size_t kGroup = 100;

std::map<std::string, double> seconds;  // "pan/50" → mean seconds per frame

fs::path dataRoot() { return fs::temp_directory_path() / ("velmora_canvas_bench_" + std::to_string(::getpid())); }

// Nodes stand in rows of `columnsFor(count)`, one slot of kSlot apart, shifted a little within it.
constexpr QPointF kSlot(220, 130);
int columnsFor(int count) { return std::max(1, static_cast<int>(std::lround(std::sqrt(2.0 * count)))); }
// The middle of the block the nodes of `count` fill.
QPointF blockMiddle(int count) {
  const int columns = columnsFor(count);
  const int rows = std::max(1, (count + columns - 1) / columns);
  return QPointF(columns * kSlot.x() / 2, rows * kSlot.y() / 2);
}

// The sided connection of node i, as the page writes it: to the node below, or above in the last
// row, so that a view holds as many curves of the same length at every size.
std::string sidedLinkOf(int i, int count) {
  const int columns = columnsFor(count);
  if (i + columns < count) return "n" + std::to_string(i + columns) + ":bottom:top";
  return "n" + std::to_string(std::max(0, i - columns)) + ":top:bottom";
}

// One page over a fresh profile holding `count` nodes, the view on the middle of their block.
class CanvasFixture {
 public:
  explicit CanvasFixture(int count) {
    fs::remove_all(dataRoot());
    fs::create_directories(dataRoot());
    ::setenv("VELMORA_DATA_DIR", dataRoot().c_str(), 1);
    openProfileStorage("1700000000000001");
    brainstormsBox().put(Brainstorm({.id = "b",
                                     .name = "Bench",
                                     .description = std::nullopt,
                                     .colorIndex = 0,
                                     .createdAt = DateTime::fromMillisecondsSinceEpoch(1'700'000'000'000),
                                     .folderId = std::nullopt,
                                     .order = 0,
                                     .spaceId = "personal"}));
    std::mt19937 random(7);
    std::uniform_real_distribution<double> shiftX(0, kSlot.x() - 150);
    std::uniform_real_distribution<double> shiftY(0, kSlot.y() - 65);
    const int columns = columnsFor(count);
    for (int i = 0; i < count; ++i) {
      const std::string id = "n" + std::to_string(i);
      const std::string next = "n" + std::to_string((i + 1) % count);
      nodesBox().put(MindMapNode({.id = id,
                                  .label = "Idea " + std::to_string(i),
                                  .colorIndex = i % 12,
                                  .size = "medium",
                                  .parentId = std::nullopt,
                                  .x = (i % columns) * kSlot.x() + shiftX(random),
                                  .y = (i / columns) * kSlot.y() + shiftY(random),
                                  .mindmapId = "b",
                                  .shape = "rounded",
                                  .imagePath = std::nullopt,
                                  .width = 140,
                                  .height = 60,
                                  .connectedTo = {next},
                                  .description = std::nullopt,
                                  .strokeWidth = 2,
                                  .connections = {sidedLinkOf(i, count)}}));
    }
    container.notifier(selectedBrainstormIdProvider).set("b");
    window = std::make_unique<QWidget>();
    window->resize(kViewWidth, kViewHeight);
    page = new BrainstormCanvas(container, BrainstormCanvas::runDataFolder(), window.get());
    page->resize(kViewWidth, kViewHeight);
    window->show();
    settle();
    page->canvasView()->viewport()->installEventFilter(&counter);
    const QPointF offset = QPointF(kViewWidth / 2.0, kViewHeight / 2.0) - blockMiddle(count);
    page->state().update([&] { page->state().view().setOffset(offset); });
    settle();
  }
  ~CanvasFixture() {
    window.reset();
    settle();
    closeProfileStorage();
    fs::remove_all(dataRoot());
  }

  // Counts the paints that reach the viewport.
  class PaintCounter : public QObject {
   public:
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Paint) {
        ++paints;
        for (const QRect& rect : static_cast<QPaintEvent*>(event)->region()) {
          paintedPixels += static_cast<std::int64_t>(rect.width()) * rect.height();
        }
      }
      return false;
    }
    std::int64_t paints = 0;
    // How much of the viewport the paints covered: a step that repaints only what it changed
    // covers a little, a full repaint the whole view.
    std::int64_t paintedPixels = 0;
  };

  static void settle() {
    for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
  }

  StateContainer container;
  PaintCounter counter;
  std::unique_ptr<QWidget> window;
  BrainstormCanvas* page = nullptr;
};

// Times each step with the paint it brings; `reset`, untimed, puts the page back after a step
// that would otherwise grow it.
template <class Step, class Reset>
void timeFrames(benchmark::State& run, const std::string& name, CanvasFixture& fixture, Step step, Reset reset) {
  double total = 0;
  std::int64_t frames = 0;
  const std::int64_t paintedBefore = fixture.counter.paintedPixels;
  for (auto _ : run) {
    const auto start = std::chrono::steady_clock::now();
    const std::int64_t paints = fixture.counter.paints;
    step(frames);
    CanvasFixture::settle();
    if (fixture.counter.paints == paints) {
      run.SkipWithError("a step reached the viewport without a paint");
      break;
    }
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.SetIterationTime(elapsed);
    total += elapsed;
    ++frames;
    reset();
    CanvasFixture::settle();
  }
  if (frames > 0) {
    seconds[name] = total / static_cast<double>(frames);
    // The share of the view a step repainted, with what the untimed resets repainted.
    run.counters["painted_share"] = static_cast<double>(fixture.counter.paintedPixels - paintedBefore) /
                                   static_cast<double>(frames) / (kViewWidth * kViewHeight);
  }
}

template <class Step>
void timeFrames(benchmark::State& run, const std::string& name, CanvasFixture& fixture, Step step) {
  timeFrames(run, name, fixture, step, [] {});
}

// The displayed nodes nearest the middle of the view, nearest first.
std::vector<MindMapNode> nearestToMiddle(CanvasFixture& fixture, std::size_t count) {
  const BrainstormCanvasState& state = fixture.page->state();
  const QPointF middle(kViewWidth / 2.0, kViewHeight / 2.0);
  std::vector<std::pair<double, const MindMapNode*>> byDistance;
  for (const MindMapNode& node : fixture.page->displayedNodes()) {
    const QPointF centre = state.toScreen(QPointF(node.x() + node.width() / 2, node.y() + node.height() / 2));
    byDistance.emplace_back((centre - middle).manhattanLength(), &node);
  }
  std::sort(byDistance.begin(), byDistance.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<MindMapNode> nearest;
  for (std::size_t i = 0; i < byDistance.size() && i < count; ++i) nearest.push_back(*byDistance[i].second);
  return nearest;
}

// Sends a mouse event to the page's viewport, as the window system would.
void sendMouse(CanvasFixture& fixture, QEvent::Type type, QPoint at, Qt::MouseButton button,
               Qt::MouseButtons buttons) {
  QWidget* port = fixture.page->canvasView()->viewport();
  QMouseEvent event(type, at, port->mapToGlobal(at), button, buttons, Qt::NoModifier);
  QCoreApplication::sendEvent(port, &event);
}

void benchPan(benchmark::State& run, int count) {
  CanvasFixture fixture(count);
  BrainstormCanvasState& state = fixture.page->state();
  timeFrames(run, "pan/" + std::to_string(count), fixture, [&](std::int64_t frame) {
    const double dx = frame % 2 == 0 ? 7 : -7;
    state.update([&] { state.view().panBy(QPointF(dx, 3 * (frame % 3 - 1))); });
  });
}

void benchDrag(benchmark::State& run, int count) {
  CanvasFixture fixture(count);
  const BrainstormCanvasState& state = fixture.page->state();
  const MindMapNode nearest = nearestToMiddle(fixture, 1).front();
  const QPoint grab = state.toScreen(QPointF(nearest.x() + 70, nearest.y() + 30)).toPoint();
  sendMouse(fixture, QEvent::MouseButtonPress, grab, Qt::LeftButton, Qt::LeftButton);
  CanvasFixture::settle();
  timeFrames(run, "drag/" + std::to_string(count), fixture, [&](std::int64_t frame) {
    sendMouse(fixture, QEvent::MouseMove, grab + QPoint(frame % 2 == 0 ? 6 : 3, frame % 2 == 0 ? 2 : 4),
              Qt::NoButton, Qt::LeftButton);
  });
  sendMouse(fixture, QEvent::MouseButtonRelease, grab, Qt::LeftButton, Qt::NoButton);
  CanvasFixture::settle();
}

void benchConnectionDrag(benchmark::State& run, int count) {
  CanvasFixture fixture(count);
  const BrainstormCanvasState& state = fixture.page->state();
  const MindMapNode nearest = nearestToMiddle(fixture, 1).front();
  // A click selects the node, which shows its anchors; the drag starts on the right one.
  const QPoint body = state.toScreen(QPointF(nearest.x() + 70, nearest.y() + 30)).toPoint();
  sendMouse(fixture, QEvent::MouseButtonPress, body, Qt::LeftButton, Qt::LeftButton);
  sendMouse(fixture, QEvent::MouseButtonRelease, body, Qt::LeftButton, Qt::NoButton);
  CanvasFixture::settle();
  const QPoint anchor =
      state.toScreen(QPointF(nearest.x() + nearest.width(), nearest.y() + nearest.height() / 2)).toPoint();
  sendMouse(fixture, QEvent::MouseMove, anchor, Qt::NoButton, Qt::NoButton);
  sendMouse(fixture, QEvent::MouseButtonPress, anchor, Qt::LeftButton, Qt::LeftButton);
  CanvasFixture::settle();
  if (!state.linkDrag().sourceId()) {
    run.SkipWithError("the press did not start a connection drag");
    return;
  }
  timeFrames(run, "connection_drag/" + std::to_string(count), fixture, [&](std::int64_t frame) {
    sendMouse(fixture, QEvent::MouseMove, anchor + QPoint(80 + (frame % 2 == 0 ? 6 : 0), frame % 2 == 0 ? 40 : 44),
              Qt::NoButton, Qt::LeftButton);
  });
  // Back on the start: a short drag away from every anchor makes nothing.
  sendMouse(fixture, QEvent::MouseMove, anchor, Qt::NoButton, Qt::LeftButton);
  sendMouse(fixture, QEvent::MouseButtonRelease, anchor, Qt::LeftButton, Qt::NoButton);
  CanvasFixture::settle();
}

void benchMultiMove(benchmark::State& run, int count) {
  CanvasFixture fixture(count);
  BrainstormCanvasState& state = fixture.page->state();
  std::set<std::string> group;
  for (const MindMapNode& node : nearestToMiddle(fixture, kGroup)) group.insert(node.id());
  state.update([&] { state.selection().select(group); });
  CanvasFixture::settle();
  // The middle of the view lies inside the selection's frame, which takes the press.
  const QPoint grab(kViewWidth / 2, kViewHeight / 2);
  sendMouse(fixture, QEvent::MouseButtonPress, grab, Qt::LeftButton, Qt::LeftButton);
  CanvasFixture::settle();
  if (!state.multiTransform().nodes()) {
    run.SkipWithError("the press did not start a move of the selection");
    return;
  }
  timeFrames(run, "multi_move/" + std::to_string(count), fixture, [&](std::int64_t frame) {
    sendMouse(fixture, QEvent::MouseMove, grab + QPoint(frame % 2 == 0 ? 6 : 3, frame % 2 == 0 ? 2 : 4),
              Qt::NoButton, Qt::LeftButton);
  });
  sendMouse(fixture, QEvent::MouseButtonRelease, grab, Qt::LeftButton, Qt::NoButton);
  CanvasFixture::settle();
}

void benchPaste(benchmark::State& run, int count) {
  CanvasFixture fixture(count);
  const std::vector<MindMapNode> copied = nearestToMiddle(fixture, kGroup);
  MindMapNodesNotifier& nodes = fixture.container.notifier(nodesProvider);
  timeFrames(
      run, "paste/" + std::to_string(count), fixture,
      [&](std::int64_t frame) {
        fixture.page->clipboard().pasteNodes(copied, QPointF(200 + frame % 2 * 10, 150));
      },
      // The paste's undo step takes the copies away again, so every paste meets the same canvas.
      [&] { nodes.undoCanvas(); });
}

void benchPenHover(benchmark::State& run, int count) {
  CanvasFixture fixture(count);
  BrainstormCanvasState& state = fixture.page->state();
  state.update([&] { state.pen().setActive(true); });
  CanvasFixture::settle();
  const QPoint middle(kViewWidth / 2, kViewHeight / 2);
  timeFrames(run, "pen_hover/" + std::to_string(count), fixture, [&](std::int64_t frame) {
    sendMouse(fixture, QEvent::MouseMove, middle + QPoint(frame % 2 == 0 ? 6 : 0, frame % 3), Qt::NoButton,
              Qt::NoButton);
  });
}

void benchEmpty(benchmark::State& run) {
  CanvasFixture fixture(0);
  BrainstormCanvasState& state = fixture.page->state();
  timeFrames(run, "empty/0", fixture, [&](std::int64_t frame) {
    const double dx = frame % 2 == 0 ? 7 : -7;
    state.update([&] { state.view().panBy(QPointF(dx, 3 * (frame % 3 - 1))); });
  });
}

void benchStoreNode(benchmark::State& run, int count) {
  CanvasFixture fixture(count);
  MindMapNodesNotifier& nodes = fixture.container.notifier(nodesProvider);
  timeFrames(run, "store_node/" + std::to_string(count), fixture, [&](std::int64_t frame) {
    // The node in the middle of the view, moved a little each step so that its view repaints.
    const QPointF middle = blockMiddle(count);
    nodes.moveNode("n0", middle.x() - 70 + (frame % 2 == 0 ? 6 : 0), middle.y() - 30);
  });
}

// The view as Fit leaves it: every node in view, the way a whole map is looked at.
void fitAll(CanvasFixture& fixture) {
  BrainstormCanvasState& state = fixture.page->state();
  state.zoomToFit(fixture.page->displayedNodes());
  state.update([] {});
  CanvasFixture::settle();
}

void benchFitPan(benchmark::State& run, int count) {
  CanvasFixture fixture(count);
  fitAll(fixture);
  BrainstormCanvasState& state = fixture.page->state();
  timeFrames(run, "fit_pan/" + std::to_string(count), fixture, [&](std::int64_t frame) {
    const double dx = frame % 2 == 0 ? 7 : -7;
    state.update([&] { state.view().panBy(QPointF(dx, 3 * (frame % 3 - 1))); });
  });
}

void benchFitZoom(benchmark::State& run, int count) {
  CanvasFixture fixture(count);
  fitAll(fixture);
  BrainstormCanvasState& state = fixture.page->state();
  // A step in and the next out again, about the middle of the view: the toolbar's and the zoom
  // keys' step (a wheel notch is about as much). A whole step of zoomBySteps is ten of them.
  timeFrames(run, "fit_zoom/" + std::to_string(count), fixture, [&](std::int64_t frame) {
    state.zoomBySteps(frame % 2 == 0 ? 0.1 : -0.1);
  });
}

// Every shown node moved by a few units (too few to glide), as one undo step, the way a move of
// the whole selection is stored.
void moveAll(CanvasFixture& fixture, double dx) {
  MindMapNodesNotifier& nodes = fixture.container.notifier(nodesProvider);
  CanvasUndoHistory& history = fixture.container.notifier(canvasUndoProvider);
  std::vector<MindMapNodesNotifier::NodePosition> positions;
  for (const MindMapNode& node : fixture.page->displayedNodes()) positions.push_back({node.id(), node.x() + dx, node.y()});
  history.beginEdit("bench:move");
  nodes.moveNodes(positions);
  history.endEdit("bench:move");
}

void benchMoveAll(benchmark::State& run, int count) {
  CanvasFixture fixture(count);
  timeFrames(run, "move_all/" + std::to_string(count), fixture,
             [&](std::int64_t frame) { moveAll(fixture, frame % 2 == 0 ? 4 : -4); });
}

void benchUndoMove(benchmark::State& run, int count) {
  CanvasFixture fixture(count);
  MindMapNodesNotifier& nodes = fixture.container.notifier(nodesProvider);
  moveAll(fixture, 4);
  CanvasFixture::settle();
  timeFrames(
      run, "undo_move/" + std::to_string(count), fixture, [&](std::int64_t) { nodes.undoCanvas(); },
      [&] { moveAll(fixture, 4); });
}

void benchRedoMove(benchmark::State& run, int count) {
  CanvasFixture fixture(count);
  MindMapNodesNotifier& nodes = fixture.container.notifier(nodesProvider);
  moveAll(fixture, 4);
  CanvasFixture::settle();
  nodes.undoCanvas();
  CanvasFixture::settle();
  timeFrames(
      run, "redo_move/" + std::to_string(count), fixture, [&](std::int64_t) { nodes.redoCanvas(); },
      [&] { nodes.undoCanvas(); });
}

void benchCreateNode(benchmark::State& run, int count) {
  CanvasFixture fixture(count);
  MindMapNodesNotifier& nodes = fixture.container.notifier(nodesProvider);
  const QPointF middle = blockMiddle(count);
  std::string made;
  timeFrames(
      run, "create_node/" + std::to_string(count), fixture,
      [&](std::int64_t frame) { made = nodes.addNode(frame % 12, "New idea", "b", middle.x() - 70, middle.y() - 30 + frame % 2).id(); },
      // Taken away again, so every step meets the same canvas.
      [&] { nodes.deleteNode(made); });
}

void printSummary() {
  std::printf("\nEmpty canvas frame: %7.3f ms\n", seconds["empty/0"] * 1e3);
  std::printf("Cost relative to 50 nodes (targets at 5,000: frames <= 1.5, gestures and stores <= 2.0):\n");
  for (const char* kind : {"pan", "drag", "connection_drag", "multi_move", "paste", "store_node", "pen_hover", "fit_pan",
                           "fit_zoom", "move_all", "undo_move", "redo_move", "create_node"}) {
    const double base = seconds[std::string(kind) + "/50"];
    for (const int count : kCounts) {
      const double t = seconds[std::string(kind) + "/" + std::to_string(count)];
      std::printf("  %-16s %5d nodes: %8.3f ms per step, %6.2f x\n", kind, count, t * 1e3,
                  base > 0 ? t / base : 0.0);
    }
  }
  const double floor = seconds["empty/0"];
  for (const char* kind : {"pan", "drag"}) {
    const double t = seconds[std::string(kind) + "/50"];
    std::printf("  %-16s    50 nodes to the empty canvas: %6.2f x (target <= 2.0)\n", kind,
                floor > 0 ? t / floor : 0.0);
  }
  std::printf("Undo and redo of a move of all nodes to the move itself (target <= 1.5):\n");
  for (const int count : kCounts) {
    const double move = seconds["move_all/" + std::to_string(count)];
    for (const char* kind : {"undo_move", "redo_move"}) {
      const double t = seconds[std::string(kind) + "/" + std::to_string(count)];
      std::printf("  %-16s %5d nodes: %6.2f x\n", kind, count, move > 0 ? t / move : 0.0);
    }
  }
}

}  // namespace
}  // namespace velmora::bench

int main(int argc, char** argv) {
  using namespace velmora::bench;
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication application(argc, argv);
  // Steps at 5,000 nodes take long on a loaded machine: few iterations, the same for every size.
  const std::pair<const char*, void (*)(benchmark::State&, int)> cases[] = {
      {"pan", benchPan},         {"drag", benchDrag},           {"connection_drag", benchConnectionDrag},
      {"multi_move", benchMultiMove}, {"paste", benchPaste},    {"store_node", benchStoreNode},
      {"pen_hover", benchPenHover},  {"fit_pan", benchFitPan},     {"fit_zoom", benchFitZoom},
      {"move_all", benchMoveAll},    {"undo_move", benchUndoMove}, {"redo_move", benchRedoMove},
      {"create_node", benchCreateNode},
  };
  for (const auto& [kind, function] : cases) {
    for (const int count : kCounts) {
      benchmark::RegisterBenchmark((std::string(kind) + "/" + std::to_string(count)).c_str(), function, count)
          ->UseManualTime()
          ->Iterations(kind == std::string("paste") ? 5 : 20)
          ->Unit(benchmark::kMicrosecond);
    }
  }
  benchmark::RegisterBenchmark("empty/0", benchEmpty)->UseManualTime()->Iterations(20)->Unit(benchmark::kMicrosecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  printSummary();
  return 0;
}
