// The canvas follows changes of its records that arrive at any moment, from the window's own
// holders or from the local API: before its first frame, between frames and while views glide.
// Each step paints the canvas at once, as the window would on its next frame, so a view that a
// change freed while the scene still reached it shows up here (under the sanitizers at once).

#include <gtest/gtest.h>

#include <QApplication>
#include <QGraphicsScene>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/api/api_router.h"
#include "app/api/build_api_router.h"
#include "app/canvas/nodes/views/node_view.h"
#include "app/canvas/screen/views/brainstorm_canvas.h"
#include "app/canvas/screen/views/canvas_view.h"
#include "app/model/canvas/mind_map_nodes_notifier.h"
#include "app/model/library/brainstorm_list_notifier.h"
#include "tests/canvas/screen/canvas_screen_test_support.h"
#include "tests/ui/theme/theme_test_support.h"
#include "tests/support/route_request.h"

namespace velmora {
namespace {

constexpr int kColumns = 20;
constexpr int kRows = 15;

std::string nodeId(int i) { return "n" + std::to_string(i); }

class CanvasRecordChangesTest : public testing::CanvasProfileTest {
 protected:
  static void SetUpTestSuite() { testing::useBundledTheme(); }

  void SetUp() override {
    CanvasProfileTest::SetUp();
    buildApiRouter(router, container);
    putBrainstorm("b");
    // Large nodes that overlap, each linked to its right neighbour, and a pen stroke per row:
    // every part of the view holds many items of every kind.
    for (int i = 0; i < kColumns * kRows; ++i) {
      const double x = (i % kColumns) * 50.0;
      const double y = (i / kColumns) * 45.0;
      MindMapNode node = testing::testNodeAt(nodeId(i), "b", x, y)
                             .copyWith({.label = "A label long enough to wrap over several lines of the node",
                                        .width = 320,
                                        .height = 220});
      if ((i + 1) % kColumns != 0) node = node.copyWith({.connections = std::vector<std::string>{nodeId(i + 1) + ":right:left"}});
      nodesBox().put(node);
    }
    for (int row = 0; row < kRows; ++row) {
      nodesBox().put(testing::testPenNode("p" + std::to_string(row), "b", "pen", "0,0 0.5,1 1,0", 0, row * 45.0, 900, 40));
    }
    select("b");
    nodes().reloadNodes();
  }

  void TearDown() override {
    window.reset();
    frame();
    CanvasProfileTest::TearDown();
  }

  MindMapNodesNotifier& nodes() { return container.notifier(nodesProvider); }

  // The page in its window, shown but before its first frame has run.
  void openPage() {
    window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    page = new BrainstormCanvas(container, QStringLiteral(VELMORA_TEST_DATA_DIR), window.get());
    layout->addWidget(page);
    window->resize(1000, 700);
    window->show();
  }
  // What the window shows now: the canvas paints every part that went stale.
  void paint() { page->canvasView()->viewport()->grab(); }
  // The steps after the frame, the views freed by them, and the paint that follows.
  void frame() {
    for (int i = 0; i < 3; ++i) {
      QCoreApplication::processEvents();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    if (page && window) paint();
  }
  // A change, painted at once and after its frame.
  void step(const std::function<void()>& change) {
    change();
    paint();
    frame();
  }

  int api(const char* method, const std::string& path, const nlohmann::ordered_json& body = nlohmann::ordered_json::object()) {
    const std::optional<ApiResponse> answer = testing::routeRequest(
        router, method, QByteArray::fromStdString(path), QByteArray::fromStdString(body.dump()));
    return answer ? answer->status : 0;
  }

  // The views on the page are those of the shown nodes that are no pen strokes, each showing
  // its node's stored size, and no other item of a node is left in the scene.
  void expectViewsOfStoredNodes() {
    std::size_t shown = 0;
    for (const MindMapNode& node : nodes().state()) {
      if (node.mindmapId() != "b" || node.shape() == "pen") continue;
      ++shown;
      NodeView* view = page->nodeView(node.id());
      ASSERT_NE(view, nullptr) << node.id();
      EXPECT_EQ(view->shownBox().width, node.width()) << node.id();
    }
    std::size_t inScene = 0;
    for (QGraphicsItem* item : page->scene()->items()) inScene += dynamic_cast<NodeView*>(item) != nullptr;
    EXPECT_EQ(inScene, shown);
  }

  ApiRouter router;
  std::unique_ptr<QWidget> window;
  BrainstormCanvas* page = nullptr;
};

TEST_F(CanvasRecordChangesTest, NodesShrunkChangedAndDeletedThroughTheHoldersAtAnyMomentLeaveNoViewBehind) {
  openPage();
  // Before the first frame: a few nodes shrink and a few go.
  step([&] {
    std::vector<MindMapNode> smaller;
    for (int i = 0; i < 40; ++i) smaller.push_back(nodes().findNode(nodeId(i))->copyWith({.width = 40, .height = 40}));
    nodes().updateNodes(smaller);
  });
  step([&] { nodes().deleteNodes({nodeId(0), nodeId(1), nodeId(2)}); });
  // Between frames: the rest shrink one by one and in a batch, labels change (their height
  // follows the text after the frame), the views glide to new places.
  for (int i = 40; i < 80; ++i) {
    step([&] { nodes().updateNode(nodes().findNode(nodeId(i))->copyWith({.width = 60, .height = 40})); });
  }
  step([&] {
    std::vector<MindMapNode> changed;
    for (int i = 80; i < kColumns * kRows; ++i) {
      changed.push_back(nodes().findNode(nodeId(i))->copyWith({.label = "short", .x = i * 3.0, .width = 50, .height = 40}));
    }
    nodes().updateNodes(changed);
  });
  // While they glide: nodes, the ends of connections and pen strokes are deleted.
  step([&] {
    std::vector<std::string> gone;
    for (int i = 3; i < kColumns * kRows; i += 2) gone.push_back(nodeId(i));
    gone.push_back("p0");
    gone.push_back("p5");
    nodes().deleteNodes(gone);
  });
  step([&] { nodes().updateNode(nodes().findNode("p1")->copyWith({.width = 100, .height = 10, .penPoints = "0,0 1,1"})); });
  expectViewsOfStoredNodes();
  // At last the whole brainstorm goes.
  step([&] { container.notifier(brainstormsProvider).deleteBrainstorm("b"); });
  step([&] { nodes().deleteNodesOfBrainstorm("b"); });
  EXPECT_EQ(page->nodeView(nodeId(4)), nullptr);
  for (QGraphicsItem* item : page->scene()->items()) EXPECT_EQ(dynamic_cast<NodeView*>(item), nullptr);
}

TEST_F(CanvasRecordChangesTest, TheLocalApiChangesAndDeletesNodesAndTheBrainstormWhileThePageStarts) {
  openPage();
  // As a tool does at the program's start: a request between every frame, from the first on.
  for (int i = 0; i < 12; ++i) {
    step([&] { EXPECT_EQ(api("PATCH", "/nodes/" + nodeId(i), {{"width", 40}, {"height", 40}, {"label", "x"}}), 200); });
    step([&] { EXPECT_EQ(api("PATCH", "/nodes/" + nodeId(i + 100), {{"x", i * 7}, {"y", 500}}), 200); });
    if (i % 3 == 0) step([&] { EXPECT_EQ(api("DELETE", "/nodes/" + nodeId(i)), 200); });
    if (i % 4 == 0) step([&] { EXPECT_EQ(api("DELETE", "/nodes/p" + std::to_string(i / 4)), 200); });
    if (i % 5 == 0) {
      step([&] { EXPECT_EQ(api("POST", "/nodes/" + nodeId(i + 1) + "/connect", {{"toId", nodeId(i + 200)}}), 200); });
    }
  }
  step([&] { EXPECT_EQ(api("POST", "/brainstorms/b/nodes", {{"label", "new"}, {"x", 10}, {"y", 10}}), 200); });
  expectViewsOfStoredNodes();
  step([&] { EXPECT_EQ(api("DELETE", "/brainstorms/b"), 200); });
  for (QGraphicsItem* item : page->scene()->items()) EXPECT_EQ(dynamic_cast<NodeView*>(item), nullptr);
}

}  // namespace
}  // namespace velmora
