// A node dragged on the canvas of a team space reaches the other members through the real live
// connection: the page's own calls, the sync controller, the throttle and the fake live server.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

#include "app/canvas/screen/brainstorm_canvas_state.h"
#include "app/canvas/screen/views/brainstorm_canvas.h"
#include "app/canvas/screen/views/canvas_view.h"
#include "app/data/repositories/ui_state_keys.h"
#include "app/data/store/box.h"
#include "app/sync/live/live_connection.h"
#include "app/model/service/service_settings.h"
#include "tests/canvas/screen/canvas_screen_test_support.h"
#include "tests/fakes/fake_sync_server.h"
#include "tests/fakes/manual_live_timers.h"
#include "tests/ui/theme/theme_test_support.h"

namespace velmora {
namespace {

using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

// Several rounds, because handling one event can post others that only a later round delivers.
void afterLiveFrame() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// Joins the real page and sync controller to a fake server. The live timers are manual, so
// throttled frames leave when a test calls fireThrottles(), while the socket itself runs on the
// real event loop and has to be waited for.
class CanvasLiveDraftsTest : public testing::CanvasProfileTest {
 protected:
  static void SetUpTestSuite() { testing::useBundledTheme(); }

  void SetUp() override {
    CanvasProfileTest::SetUp();
    // Has to be in place before the sync controller is first read, which happens in
    // startLiveSession(). The intervals of ten minutes keep the ordinary sync from running during
    // the test.
    container.override(serviceSettingsProvider, [this](Ref&) {
      return ServiceSettings{.baseAddress = server.address(),
                             .syncIntervals = {.periodic = std::chrono::minutes(10),
                                               .debounce = std::chrono::minutes(10)},
                             .liveTimers = timers.factory()};
    });
    server.space("r1");
    spacesBox().put(testing::teamSpace("r1"));
    // The space is called "team" locally and "r1" on the server; frames sent to the server must
    // carry the second.
    container.notifier(currentSpaceIdProvider).selectSpace("team");
    uiStateBox()->putValue(kSyncTokenKey, store::Value(std::string("canvas-token")));
  }
  // Starts the session once the boxes hold the test's records: the controller's listeners load
  // the list holders.
  void startLiveSession() {
    // Asking for the controller is what starts the session. The connection may not exist at first,
    // so the wait checks for it before asking whether its socket is connected.
    SyncController& sync = container.notifier(syncControllerProvider);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sync.liveConnection() && sync.liveConnection()->isSocketConnected(); },
                                5000));
  }
  void TearDown() override {
    // The page goes first because it still uses the container. Events it leaves behind are then
    // processed, and the controller is disposed before the base class removes the profile beneath
    // it.
    window.reset();
    afterLiveFrame();
    container.notifier(syncControllerProvider).dispose();
    CanvasProfileTest::TearDown();
  }

  void showPage() {
    window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    page = new BrainstormCanvas(container, QStringLiteral(VELMORA_TEST_DATA_DIR), window.get());
    layout->addWidget(page);
    window->resize(1000, 700);
    window->show();
    window->activateWindow();
    // Waits for the window to be active, not merely exposed, before the pointer events of the test
    // are sent.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    afterLiveFrame();
  }
  QWidget* viewport() { return page->canvasView()->viewport(); }
  QPoint screenOf(const QPointF& canvasPoint) { return page->state().toScreen(canvasPoint).toPoint(); }
  void fireThrottles() {
    // Firing one throttle can arm the next, hence the repetition. It ends when no 40 ms timer is
    // left to fire, and after four rounds at the latest.
    for (int i = 0; i < 4 && timers.fire(40ms); ++i) {
    }
  }

  testing::FakeSyncServer server;
  testing::ManualLiveTimers timers;
  std::unique_ptr<QWidget> window;
  BrainstormCanvas* page = nullptr;
};

TEST_F(CanvasLiveDraftsTest, ADraggedNodeReachesTheServerAsDraftsAndOneEnd) {
  brainstormsBox().put(testing::testBrainstorm("b", 0, std::nullopt, "team"));
  select("b");
  putNode("n", "b", 100, 100);
  startLiveSession();
  showPage();

  // Grabs the node inside its body, 70 right of and 30 below its corner at (100, 100).
  QTest::mousePress(viewport(), Qt::LeftButton, {}, screenOf({170, 130}));
  QTest::mouseMove(viewport(), screenOf({180, 140}));
  afterLiveFrame();
  // Releases the first draft before the second move; without this both moves could fall into one
  // throttle window and leave as a single frame.
  fireThrottles();
  QTest::mouseMove(viewport(), screenOf({190, 150}));
  afterLiveFrame();
  fireThrottles();
  QTest::mouseRelease(viewport(), Qt::LeftButton, {}, screenOf({190, 150}));
  afterLiveFrame();

  testing::FakeLiveServer& live = server.live();
  // Frames arrive through the socket some time after the release. A draft whose x is null marks
  // the end of the drag, so the wait is for that one.
  ASSERT_TRUE(QTest::qWaitFor([&] {
    const std::vector<Json> drafts = live.framesOfType("draft");
    return !drafts.empty() && drafts.back()["x"].is_null();
  }, 5000));
  const std::vector<Json> drafts = live.framesOfType("draft");
  ASSERT_GE(drafts.size(), 2u);
  for (std::size_t i = 0; i + 1 < drafts.size(); ++i) {
    EXPECT_EQ(drafts[i]["itemId"], "n");
    EXPECT_TRUE(drafts[i]["x"].is_number()) << drafts[i].dump();
  }
  EXPECT_EQ(drafts.back()["itemId"], "n");
  // The pointer went from 170 to 190, so the last position before the end is 100 + 20 = 120.
  EXPECT_EQ(drafts[drafts.size() - 2]["x"], 120);
  // The page told the server that the node was being dragged, under the team space's remote id.
  bool dragging = false;
  // Other presence frames may come before or after, so one that matches is enough.
  for (const Json& presence : live.framesOfType("presence")) {
    dragging |= presence["spaceId"] == "r1" && presence["activity"] == "dragging";
  }
  EXPECT_TRUE(dragging);
}

}  // namespace
}  // namespace velmora
