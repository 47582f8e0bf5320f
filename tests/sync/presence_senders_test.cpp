/*
 * Checks what the sync controller passes to a live connection for presence, drafts and cursors,
 * and what it remembers itself. The tests set the active space before touching the controller,
 * because the override is meant for a container that has not read that provider yet. The recorder
 * then shows each message in the order it was sent.
 */
#include "app/sync/sync_controller.h"
#include "app/sync/sync_providers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/sync/recording_live_connection.h"

namespace velmora {
namespace {

using testing::RecordingLiveConnection;

class PresenceSendersTest : public ::testing::Test {
 protected:
  SyncController& controller() { return container.notifier(syncControllerProvider); }

  StateContainer container;
  RecordingLiveConnection connection;
};

TEST_F(PresenceSendersTest, ASelectionKeepsTheAreaAndDocument) {
  testing::useActiveSpace(container, testing::teamSpace("r1"));
  controller().setLiveConnection(&connection);
  controller().setPresence("boards", "board-1");
  controller().publishSelection({"t1"}, PeerActivity::dragging);
  controller().publishSelection({}, std::nullopt);

  // One message for setPresence and one for each publishSelection, so index 1 is the drag and
  // index 2 the cleared selection. Attaching the connection adds none.
  ASSERT_EQ(connection.presences.size(), 3u);
  const PresenceMessage& dragging = connection.presences[1];
  EXPECT_EQ(dragging.spaceId, "r1");
  EXPECT_EQ(dragging.area, "boards");  // a selection keeps the area and document
  EXPECT_EQ(dragging.docId, "board-1");
  EXPECT_EQ(dragging.activeItemIds, std::vector<std::string>{"t1"});
  EXPECT_EQ(dragging.activity, PeerActivity::dragging);
  EXPECT_TRUE(connection.presences[2].activeItemIds.empty());
  EXPECT_FALSE(connection.presences[2].activity);
}

TEST_F(PresenceSendersTest, OutsideATeamSpaceDraftsAndCursorsAreNotSentAndPresenceNamesNoSpace) {
  const Space personal(Space::Fields{.id = "personal", .name = "Personal", .isPersonal = true, .colorIndex = 0,
                                    .createdAt = DateTime::now(), .members = {}});
  testing::useActiveSpace(container, personal);
  controller().setLiveConnection(&connection);
  controller().sendItemDraft(ItemDraft{.itemId = "t", .columnId = "c", .index = 1});
  controller().sendCursor(PresencePoint{1, 2}, std::nullopt);
  controller().publishSelection({"t"}, PeerActivity::editing);

  EXPECT_TRUE(connection.drafts.empty());
  EXPECT_TRUE(connection.cursors.empty());
  // The selection still goes out, but without a space id, while the draft and the cursor are
  // dropped.
  ASSERT_EQ(connection.presences.size(), 1u);
  EXPECT_FALSE(connection.presences[0].spaceId);
  EXPECT_EQ(controller().ownPresence().activeItemIds, std::vector<std::string>{"t"});
}

// No connection is attached here, so the state can only come from the controller. Comparing the
// whole value shows that the selection left the area and document in place.
TEST_F(PresenceSendersTest, WithoutALiveConnectionTheOwnPresenceIsStillKept) {
  testing::useActiveSpace(container, testing::teamSpace());
  controller().setPresence("boards", "b");
  controller().publishSelection({"t"}, PeerActivity::editing);
  EXPECT_EQ(controller().ownPresence(),
            (OwnPresence{"boards", "b", {"t"}, PeerActivity::editing}));
}

}  // namespace
}  // namespace velmora
