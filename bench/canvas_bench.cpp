// The brainstorm page at 50, 500 and 5,000 nodes (each with a sided connection as the page writes
// it and a plain link), spread over about twenty views' area: the cost of one offscreen frame of a
// 1280 × 720 view after a pan step and after a one-node drag step, of storing one node through
// its holder, and of an empty canvas's frame as the floor. A frame is what the window system gets
// after the step: the page's build and the repaint of what changed; every measured step must
// reach the viewport with a paint. The ratios to 50 nodes come last.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QEvent>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "app/canvas/nodes/mind_map_nodes_notifier.h"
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

std::map<std::string, double> seconds;  // "pan/50" → mean seconds per frame

fs::path dataRoot() { return fs::temp_directory_path() / ("velmora_canvas_bench_" + std::to_string(::getpid())); }

// One page over a fresh profile holding `count` nodes in a 5 × 4 block of views.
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
    std::uniform_real_distribution<double> x(0, 5.0 * kViewWidth - 140);
    std::uniform_real_distribution<double> y(0, 4.0 * kViewHeight - 60);
    for (int i = 0; i < count; ++i) {
      const std::string id = "n" + std::to_string(i);
      const std::string next = "n" + std::to_string((i + 1) % count);
      nodesBox().put(MindMapNode({.id = id,
                                  .label = "Idea " + std::to_string(i),
                                  .colorIndex = i % 12,
                                  .size = "medium",
                                  .parentId = std::nullopt,
                                  .x = x(random),
                                  .y = y(random),
                                  .mindmapId = "b",
                                  .shape = "rounded",
                                  .imagePath = std::nullopt,
                                  .width = 140,
                                  .height = 60,
                                  .connectedTo = {next},
                                  .description = std::nullopt,
                                  .strokeWidth = 2,
                                  .connections = {"n" + std::to_string((i + 7) % count) + ":right:left"}}));
    }
    container.notifier(selectedBrainstormIdProvider).set("b");
    window = std::make_unique<QWidget>();
    window->resize(kViewWidth, kViewHeight);
    page = new BrainstormCanvas(container, BrainstormCanvas::runDataFolder(), window.get());
    page->resize(kViewWidth, kViewHeight);
    window->show();
    settle();
    page->canvasView()->viewport()->installEventFilter(&counter);
    // Start in the middle of the block.
    page->state().update([&] { page->state().viewOffset = QPointF(-2 * kViewWidth, -1.5 * kViewHeight); });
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
      if (event->type() == QEvent::Paint) ++paints;
      return false;
    }
    std::int64_t paints = 0;
  };

  static void settle() {
    for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
  }

  StateContainer container;
  PaintCounter counter;
  std::unique_ptr<QWidget> window;
  BrainstormCanvas* page = nullptr;
};

template <class Step>
void timeFrames(benchmark::State& run, const std::string& name, CanvasFixture& fixture, Step step) {
  double total = 0;
  std::int64_t frames = 0;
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
  }
  if (frames > 0) seconds[name] = total / static_cast<double>(frames);
}

void benchPan(benchmark::State& run, int count) {
  CanvasFixture fixture(count);
  BrainstormCanvasState& state = fixture.page->state();
  timeFrames(run, "pan/" + std::to_string(count), fixture, [&](std::int64_t frame) {
    const double dx = frame % 2 == 0 ? 7 : -7;
    state.update([&] { state.viewOffset += QPointF(dx, 3 * (frame % 3 - 1)); });
  });
}

void benchDrag(benchmark::State& run, int count) {
  CanvasFixture fixture(count);
  CanvasView* view = fixture.page->canvasView();
  // The node nearest the middle of the view.
  const QPointF middle(kViewWidth / 2.0, kViewHeight / 2.0);
  const BrainstormCanvasState& state = fixture.page->state();
  const MindMapNode* nearest = nullptr;
  double best = 1e18;
  for (const MindMapNode& node : fixture.page->displayedNodes()) {
    const QPointF centre = state.toScreen(QPointF(node.x() + 70, node.y() + 30));
    const double d = (centre - middle).manhattanLength();
    if (d < best) {
      best = d;
      nearest = &node;
    }
  }
  const QPoint grab = state.toScreen(QPointF(nearest->x() + 70, nearest->y() + 30)).toPoint();
  QWidget* port = view->viewport();
  auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, port->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(port, &event);
  };
  send(QEvent::MouseButtonPress, grab, Qt::LeftButton);
  CanvasFixture::settle();
  timeFrames(run, "drag/" + std::to_string(count), fixture, [&](std::int64_t frame) {
    send(QEvent::MouseMove, grab + QPoint(frame % 2 == 0 ? 6 : 3, frame % 2 == 0 ? 2 : 4), Qt::LeftButton);
  });
  send(QEvent::MouseButtonRelease, grab, Qt::NoButton);
  CanvasFixture::settle();
}

void benchEmpty(benchmark::State& run) {
  CanvasFixture fixture(0);
  BrainstormCanvasState& state = fixture.page->state();
  timeFrames(run, "empty/0", fixture, [&](std::int64_t frame) {
    const double dx = frame % 2 == 0 ? 7 : -7;
    state.update([&] { state.viewOffset += QPointF(dx, 3 * (frame % 3 - 1)); });
  });
}

void benchStoreNode(benchmark::State& run, int count) {
  CanvasFixture fixture(count);
  MindMapNodesNotifier& nodes = fixture.container.notifier(nodesProvider);
  timeFrames(run, "store_node/" + std::to_string(count), fixture, [&](std::int64_t frame) {
    // The node in the middle of the view, moved a little each step so that its view repaints.
    nodes.moveNode("n0", 2.5 * kViewWidth - 70 + (frame % 2 == 0 ? 6 : 0), 2 * kViewHeight - 30);
  });
}

void printSummary() {
  std::printf("\nEmpty canvas frame: %7.3f ms\n", seconds["empty/0"] * 1e3);
  std::printf("Cost relative to 50 nodes (frames: target <= 1.5 at 5,000, stores <= 2.0):\n");
  for (const char* kind : {"pan", "drag", "store_node"}) {
    const double base = seconds[std::string(kind) + "/50"];
    for (const int count : kCounts) {
      const double t = seconds[std::string(kind) + "/" + std::to_string(count)];
      std::printf("  %-10s %5d nodes: %7.3f ms per frame, %5.2f x\n", kind, count, t * 1e3, base > 0 ? t / base : 0.0);
    }
  }
}

}  // namespace
}  // namespace velmora::bench

int main(int argc, char** argv) {
  using namespace velmora::bench;
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication application(argc, argv);
  for (const int count : kCounts) {
    benchmark::RegisterBenchmark(("pan/" + std::to_string(count)).c_str(), benchPan, count)
        ->UseManualTime()
        ->Iterations(200)
        ->Unit(benchmark::kMicrosecond);
  }
  for (const int count : kCounts) {
    benchmark::RegisterBenchmark(("drag/" + std::to_string(count)).c_str(), benchDrag, count)
        ->UseManualTime()
        ->Iterations(200)
        ->Unit(benchmark::kMicrosecond);
  }
  for (const int count : kCounts) {
    benchmark::RegisterBenchmark(("store_node/" + std::to_string(count)).c_str(), benchStoreNode, count)
        ->UseManualTime()
        ->Iterations(100)
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::RegisterBenchmark("empty/0", benchEmpty)->UseManualTime()->Iterations(200)->Unit(benchmark::kMicrosecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  printSummary();
  return 0;
}
