// Two members of a team space on one board, through the real live connections and the fake live
// server that passes their messages on: what the member who drags a card sends, and what the
// other member's presence state shows of it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <memory>
#include <optional>
#include <vector>

#include "app/boards/views/board_view.h"
#include "app/boards/views/column_header.h"
#include "app/boards/views/task_card.h"
#include "app/data/providers/current_space_notifier.h"
#include "app/data/repositories/ui_state_keys.h"
#include "app/data/store/box.h"
#include "app/model/presence/presence_notifier.h"
#include "app/model/presence/presence_sender.h"
#include "app/model/service/service_settings.h"
#include "app/sync/live/live_connection.h"
#include "app/sync/sync_controller.h"
#include "app/sync/sync_providers.h"
#include "app/ui/drag/window_drag.h"
#include "tests/boards/views/card_view_test.h"
#include "tests/fakes/fake_sync_server.h"
#include "tests/fakes/manual_live_timers.h"
#include "tests/sync/recording_live_connection.h"

namespace velmora {
namespace {

using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;
// The server and the presence messages know the space by this id; locally it is selected as
// "team".
constexpr const char* kRemote = "r1";

// The dragging member is the fixture's container with its sync controller; the other is a bare
// LiveConnection whose callbacks fill seen. A pointer travels from the board view through the
// first connection to the server, which relays it to the second and so into seen.
class BoardLivePointerTest : public testing::CardViewTest {
 protected:
  void SetUp() override {
    CardViewTest::SetUp();
    // Overridden before the sync controller is first asked for, so that it starts with the fake
    // server's address and the manual timers. The ten-minute intervals keep timed syncs out of the
    // test.
    container.override(serviceSettingsProvider, [this](Ref&) {
      return ServiceSettings{.baseAddress = server.address(),
                             .syncIntervals = {.periodic = std::chrono::minutes(10),
                                               .debounce = std::chrono::minutes(10)},
                             .liveTimers = timers.factory()};
    });
    server.space(kRemote);
    server.live().relayBetweenClients(true);
    spacesBox().put(testing::teamSpace(kRemote));
    container.notifier(currentSpaceIdProvider).selectSpace("team");
    uiStateBox()->putValue(kSyncTokenKey, store::Value(std::string("member-one-token")));
    SyncController& sync = container.notifier(syncControllerProvider);
    // The dragger's socket must be connected before the other member opens one. This order makes
    // the dragger number 1, which draggingMember and cursorsSentByTheDragger count on.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sync.liveConnection() && sync.liveConnection()->isSocketConnected(); },
                                5000));
    // The other member: a live connection of its own whose presence state this test reads.
    other = std::make_unique<LiveConnection>(
        server.syncAddress(), "member-two-token",
        LiveCallbacks{.presence = [this](const std::string& id,
                                         std::vector<PeerPresence> peers) { seen.applyPeers(id, std::move(peers)); },
                      .cursor = [this](const std::string& id, std::int64_t client, std::optional<PresencePoint> point,
                                       std::optional<PresenceRect> viewport,
                                       double zoom) { seen.applyCursor(id, client, point, viewport, zoom); }},
        timers.factory());
    other->openLiveSocket();
    // The other member joins the same board, and the wait below makes sure both connections are
    // open before a test drags anything.
    other->sendPresence(PresenceMessage{kRemote, "boards", "b", {}, std::nullopt});
    ASSERT_TRUE(server.live().waitForOpenConnections(2));
  }
  // The other member's connection goes first, as its callbacks write into this fixture. The
  // controller is disposed of while the container that holds it still exists.
  void TearDown() override {
    other.reset();
    container.notifier(syncControllerProvider).dispose();
    CardViewTest::TearDown();
  }

  // The dragging member, as the other member's state shows them.
  std::optional<PeerPresence> draggingMember() const {
    // A space or peer that has not arrived yet gives nullopt, so the polling callers simply keep
    // waiting.
    const auto space = seen.state().spaces.find(kRemote);
    if (space == seen.state().spaces.end()) return std::nullopt;
    for (const PeerPresence& peer : space->second.peers) {
      if (peer.clientId == 1) return peer;
    }
    return std::nullopt;
  }
  // The server's frames add up over the whole test, setup included, so callers compare two counts.
  std::size_t cursorsSentByTheDragger() {
    std::size_t count = 0;
    for (const testing::FakeLiveServer::Frame& frame : server.live().frames()) {
      if (frame.connection == 1 && frame.json()["type"] == "cursor") ++count;
    }
    return count;
  }

  // The server, timers and seen are declared before other, which uses them, so other is destroyed
  // first.
  testing::FakeSyncServer server;
  testing::ManualLiveTimers timers;
  PresenceNotifier seen;
  std::unique_ptr<LiveConnection> other;
};

TEST_F(BoardLivePointerTest, ACardDraggedAcrossTheColumnsSendsThePointerAtEveryStepAndTheOtherMemberSeesItFollow) {
  storeCard(testing::card("t1", "b", "todo"));
  auto* view = new BoardView(container, *boardsBox().get("b"), &window);
  view->setGeometry(window.rect());
  show();
  settle();
  presenceSender(container).setPresence("boards", "b");  // as the shell tells it
  auto* card = view->findChild<TaskCard*>();
  ASSERT_NE(card, nullptr);

  const QPoint start = card->mapTo(&window, QPoint(40, 12));
  QTest::mousePress(card, Qt::LeftButton, {}, QPoint(40, 12));
  // Moving 6 pixels from the pressed point is enough to start the drag. From then on the moves go
  // to the window, since the drag runs there.
  QTest::mouseMove(card, QPoint(46, 12));
  ASSERT_NE(WindowDrag::current(), nullptr);
  // Counted once the drag has begun, so pointers sent while starting it do not help to reach the
  // 40.
  const std::size_t before = cursorsSentByTheDragger();
  constexpr int kSteps = 40;
  for (int step = 1; step <= kSteps; ++step) {
    const QPoint at = start + QPoint(step * 8, step * 2);  // across two columns
    // The pointer moves first, then the 40 ms timers are fired by hand, at most four times and
    // only until fire reports false. Sending thus does not depend on real time passing.
    QTest::mouseMove(&window, at);
    // One throttle interval per step: each step may send the pointer once.
    for (int i = 0; i < 4 && timers.fire(40ms); ++i) {
    }
    // The pointer is sent in the board's own coordinates: x includes the horizontal scroll, y is
    // taken as it is. With the board scrolled by 100, a pointer at x 250 is expected at 350.
    const PresencePoint expected{double(at.x() + view->boardScrollOffset()), double(at.y())};
    // Each position must arrive before the next move, so a skipped step cannot be hidden by a
    // later one. The wait also runs the event loop that the sockets need.
    ASSERT_TRUE(QTest::qWaitFor([&] {
      const std::optional<PeerPresence> member = draggingMember();
      return member && member->cursor == expected;
    }, 5000)) << "step " << step;
  }
  // A lower bound, because a step may send more than one cursor message.
  EXPECT_GE(cursorsSentByTheDragger() - before, std::size_t(kSteps));
  // Read before the release, while the member still counts as dragging and "t1" is still the
  // active item.
  const std::optional<PeerPresence> member = draggingMember();
  ASSERT_TRUE(member);
  EXPECT_EQ(member->docId, "b");
  EXPECT_EQ(member->activity, PeerActivity::dragging);
  EXPECT_EQ(member->activeItemIds, std::vector<std::string>{"t1"});
  QTest::mouseRelease(&window, Qt::LeftButton, {}, start + QPoint(kSteps * 8, kSteps * 2));
}

// A column's drag runs in the same window drag as a card's, and its pointer follows as closely.
TEST_F(BoardLivePointerTest, AColumnDraggedByItsGripSendsThePointerAtEveryStepAndTheOtherMemberSeesItFollow) {
  // No card is stored here, so the pointer can only come from the column's drag.
  auto* view = new BoardView(container, *boardsBox().get("b"), &window);
  view->setGeometry(window.rect());
  show();
  settle();
  presenceSender(container).setPresence("boards", "b");
  auto* header = view->findChild<ColumnHeader*>();
  ASSERT_NE(header, nullptr);
  QTest::mouseMove(header, QPoint(20, 10));  // the grip shows under the pointer
  settle();
  QWidget* grip = header->grip();

  // Measured after hovering and settling, when the grip is in place. The 6-pixel move below starts
  // the drag, as with a card.
  const QPoint start = grip->mapTo(&window, QPoint(8, 8));
  QTest::mousePress(grip, Qt::LeftButton, {}, QPoint(8, 8));
  QTest::mouseMove(grip, QPoint(14, 8));
  ASSERT_NE(WindowDrag::current(), nullptr);
  const std::size_t before = cursorsSentByTheDragger();
  constexpr int kSteps = 40;
  for (int step = 1; step <= kSteps; ++step) {
    const QPoint at = start + QPoint(step * 8, step * 2);
    QTest::mouseMove(&window, at);
    for (int i = 0; i < 4 && timers.fire(40ms); ++i) {
    }
    // The same conversion as for a card: 40 steps of 8 by 2 pixels end 320 to the right and 80
    // down, plus any scroll in x.
    const PresencePoint expected{double(at.x() + view->boardScrollOffset()), double(at.y())};
    ASSERT_TRUE(QTest::qWaitFor([&] {
      const std::optional<PeerPresence> member = draggingMember();
      return member && member->cursor == expected;
    }, 5000)) << "step " << step;
  }
  EXPECT_GE(cursorsSentByTheDragger() - before, std::size_t(kSteps));
  // Released where the last step ended, so the drag ends without another jump of the pointer.
  QTest::mouseRelease(&window, Qt::LeftButton, {}, start + QPoint(kSteps * 8, kSteps * 2));
}

}  // namespace
}  // namespace velmora
