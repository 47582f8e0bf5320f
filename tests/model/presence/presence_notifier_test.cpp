// How received presence changes the state the views read.
#include "app/model/presence/presence_notifier.h"

#include <gtest/gtest.h>

#include "app/data/records/space_member.h"
#include "tests/fakes/manual_live_timers.h"

namespace velmora {
namespace {

// Two different times, so that a test can tell a kept seenAt from the kNow that peerOf puts into
// each peer.
const DateTime kEarlier = DateTime::fromMillisecondsSinceEpoch(1'000, true);
const DateTime kNow = DateTime::fromMillisecondsSinceEpoch(9'000, true);

PeerPresence peerOf(std::int64_t clientId, std::string userId, std::optional<std::string> docId = "b") {
  return PeerPresence{.userId = std::move(userId), .docId = std::move(docId), .seenAt = kNow, .clientId = clientId};
}

// Runs a notifier on a fixed clock, with one peer already in the space "other", so that state
// besides "r1" exists in each test. The space() helper uses at(), which throws if no message has
// created the space yet.
class PresenceNotifierTest : public ::testing::Test {
 protected:
  const SpacePresence& space(const std::string& id = "r1") const { return notifier.state().spaces.at(id); }
  PresenceNotifierTest() {
    notifier.applyPeers("other", {peerOf(9, "x")});
  }

  PresenceNotifier notifier{[] { return kNow; }};
};

TEST_F(PresenceNotifierTest, APeerWithoutCursorKeepsItsOldCursorViewportZoomAndTime) {
  // Everything that the second message leaves out is set here to a value that can be recognised
  // later.
  PeerPresence pointing = peerOf(1, "u");
  pointing.cursor = PresencePoint{5, 6};
  pointing.viewport = PresenceRect{0, 0, 10, 10};
  pointing.zoom = 2;
  pointing.seenAt = kEarlier;
  notifier.applyPeers("r1", {pointing, peerOf(2, "v")});

  PeerPresence moved = peerOf(1, "u", "b2");
  moved.name = "Ann";
  moved.activeItemIds = {"n"};
  PeerPresence other = peerOf(2, "v");
  other.viewport = PresenceRect{1, 1, 1, 1};  // no old cursor: taken as it comes
  // The list comes in the reverse order of the first one, so peers have to be matched by client id
  // and not by position.
  notifier.applyPeers("r1", {other, moved});

  ASSERT_EQ(space().peers.size(), 2u);
  EXPECT_EQ(space().peers[0], other);  // in the order of the message
  // The kept peer is a mix: document, name and active items come from the new message, while
  // cursor, viewport, zoom and seenAt come from the old entry. A presence list without a cursor
  // therefore does not wipe out the pointer shown so far.
  const PeerPresence& kept = space().peers[1];
  EXPECT_EQ(kept.docId, "b2");
  EXPECT_EQ(kept.name, "Ann");
  EXPECT_EQ(kept.activeItemIds, std::vector<std::string>{"n"});
  EXPECT_EQ(kept.cursor, (PresencePoint{5, 6}));
  EXPECT_EQ(kept.viewport, (PresenceRect{0, 0, 10, 10}));
  EXPECT_EQ(kept.zoom, 2);
  EXPECT_EQ(kept.seenAt, kEarlier);
  EXPECT_EQ(notifier.state().spaces.at("other").peers.size(), 1u);  // other spaces stay
}

TEST_F(PresenceNotifierTest, PeersLeavingTakeTheirMarqueesAndLinksAndTheLastTakesEveryDraft) {
  notifier.applyPeers("r1", {peerOf(1, "u"), peerOf(2, "v")});
  notifier.applyMarquee("r1", 1, PresenceRect{1, 2, 3, 4});
  notifier.applyMarquee("r1", 2, PresenceRect{5, 6, 7, 8});
  notifier.applyLinkDraft("r1", 1, LinkDraft{.fromId = "a", .side = "right"});
  notifier.applyItemDraft("r1", ItemDraft{.itemId = "n", .x = 1});

  // Client 1 is missing from this list, so its marquee and its link go, while those of client 2
  // stay.
  notifier.applyPeers("r1", {peerOf(2, "v")});
  EXPECT_EQ(space().marquees, (std::map<std::int64_t, PresenceRect>{{2, PresenceRect{5, 6, 7, 8}}}));
  EXPECT_TRUE(space().linkDrafts.empty());
  EXPECT_EQ(space().itemDrafts.size(), 1u);  // drafts are kept by item, not by client

  // The empty list clears the contents but keeps the entry of the space, or at() in space() would
  // throw below.
  notifier.applyPeers("r1", {});
  EXPECT_TRUE(space().peers.empty());
  EXPECT_TRUE(space().itemDrafts.empty());
  EXPECT_TRUE(space().marquees.empty());
}

TEST_F(PresenceNotifierTest, CursorsMoveListedClientsOnly) {
  // Client 1 is listed twice on purpose: a cursor must reach each entry with its id, not just the
  // first.
  notifier.applyPeers("r1", {peerOf(1, "u"), peerOf(1, "u"), peerOf(2, "v")});
  notifier.applyCursor("r1", 1, PresencePoint{3, 4}, std::nullopt, 1.5);
  for (int i : {0, 1}) {
    EXPECT_EQ(space().peers[i].cursor, (PresencePoint{3, 4}));
    EXPECT_EQ(space().peers[i].zoom, 1.5);
  }
  EXPECT_FALSE(space().peers[2].cursor);

  // A copy, because a reference would follow the notifier and the comparison below would prove
  // nothing. It also shows that a cursor for an unknown space creates no entry.
  const PresenceState before = notifier.state();
  notifier.applyCursor("r1", 5, PresencePoint{1, 1}, std::nullopt, 1);
  notifier.applyCursor("unknown", 1, PresencePoint{1, 1}, std::nullopt, 1);
  EXPECT_EQ(notifier.state(), before);

  // Here a missing cursor clears the old one, the opposite of applyPeers, where it keeps it.
  notifier.applyCursor("r1", 1, std::nullopt, PresenceRect{0, 0, 2, 2}, 1);  // the pointer left
  EXPECT_FALSE(space().peers[0].cursor);
  EXPECT_EQ(space().peers[0].viewport, (PresenceRect{0, 0, 2, 2}));
}

TEST_F(PresenceNotifierTest, EndsRemoveDraftsMarqueesAndLinks) {
  // No peer list was sent for "r1" before: drafts, marquees and links are taken without one.
  notifier.applyItemDraft("r1", ItemDraft{.itemId = "n", .columnId = "c", .index = 0});
  notifier.applyMarquee("r1", 1, PresenceRect{});
  notifier.applyLinkDraft("r1", 1, LinkDraft{.fromId = "a", .side = "left"});
  notifier.applyItemDraft("r1", ItemDraft{.itemId = "n", .index = 3});  // an index alone ends it
  notifier.applyMarquee("r1", 1, std::nullopt);
  notifier.applyLinkDraft("r1", 1, std::nullopt);
  // Equal to a default space, so the ends leave no empty remains behind, although the entry itself
  // still exists.
  EXPECT_EQ(space(), SpacePresence{});
}

// A flood as a faulty server sends it: three peers on one board, each message a presence list, a
// cursor, a draft, a marquee or a link, with the ends in between.
void applyFloodMessage(PresenceNotifier& notifier, int i) {
  // Clients 1 to 3 take turns. The result depends on i alone, so two notifiers fed with the same
  // numbers receive the same messages.
  const std::int64_t client = 1 + i % 3;
  switch (i % 7) {
    case 0:
    case 1: {
      std::vector<PeerPresence> peers = {peerOf(1, "u"), peerOf(2, "v"), peerOf(3, "w")};
      if (i % 2 == 0) peers[i % 3].cursor = PresencePoint{double(i), 1};
      // 91 is 7 times 13, so each multiple of it falls into case 0 and really reaches this line.
      if (i % 91 == 0) peers.clear();  // everybody left for a moment
      notifier.applyPeers("r1", std::move(peers));
      break;
    }
    case 2: notifier.applyCursor("r1", client, PresencePoint{double(i), 2}, PresenceRect{0, 0, 9, 9}, 1); break;
    case 3: notifier.applyItemDraft("r1", ItemDraft{.itemId = "c" + std::to_string(i % 4), .x = double(i)}); break;
    // A draft with only its id is an end. Case 3 starts c0 to c3, while this one also ends c4, so
    // ends without a start are covered.
    case 4: notifier.applyItemDraft("r1", ItemDraft{.itemId = "c" + std::to_string(i % 5)}); break;
    case 5: notifier.applyMarquee("r1", client, i % 2 ? std::optional(PresenceRect{1, 1, double(i), 1}) : std::nullopt); break;
    default:
      notifier.applyLinkDraft("r1", client, i % 2 ? std::optional(LinkDraft{.fromId = "a", .side = "top"}) : std::nullopt);
  }
}

// Feeds two notifiers the same flood; the one without a frame clock serves as the reference for
// what the paced one has to show after each frame.
TEST(PacedPresenceNotifierTest, AFloodIsPublishedOncePerFrameAndEndsAsEveryMessageWouldHaveLeftIt) {
  testing::ManualLiveTimers frames;
  PresenceNotifier paced{[] { return kNow; }};
  PresenceNotifier immediate{[] { return kNow; }};
  paced.publishOncePerFrame(frames.factory());
  // 5,000 messages in 5 s against 60 frames a second: about 17 messages per frame.
  int framesFired = 0;
  for (int i = 0; i < 5000; ++i) {
    applyFloodMessage(paced, i);
    applyFloodMessage(immediate, i);
    // A frame is fired after every 17th message. The last one comes after message 4997, so
    // messages 4998 and 4999 are still waiting when the loop ends. fire() is part of the condition
    // because a frame runs only if a change has asked for it.
    if (i % 17 == 16 && frames.fire(PresenceNotifier::kFrame)) {
      ++framesFired;
      EXPECT_EQ(paced.state(), immediate.state()) << "after message " << i;
    }
  }
  // At most one revision per frame; a frame whose changes cancelled each other out adds none.
  EXPECT_LE(paced.revision(), std::uint64_t(framesFired));
  EXPECT_GT(immediate.revision(), 3000u);  // one publish per message that changed something
  EXPECT_NE(paced.state(), immediate.state()) << "the last messages wait for their frame";
  ASSERT_TRUE(frames.fire(PresenceNotifier::kFrame));
  EXPECT_EQ(paced.state(), immediate.state());
  EXPECT_FALSE(frames.fire(PresenceNotifier::kFrame)) << "no frame runs without a change";
}

TEST(PacedPresenceNotifierTest, AFrameWithNothingNewAndTheEndOfPacingPublishNothingTwice) {
  testing::ManualLiveTimers frames;
  PresenceNotifier notifier{[] { return kNow; }};
  notifier.publishOncePerFrame(frames.factory());
  notifier.applyPeers("r1", {peerOf(1, "u")});
  notifier.applyCursor("r1", 9, PresencePoint{1, 1}, std::nullopt, 1);  // not listed: no frame of its own
  // The frame was asked for by the peer list; the cursor of client 9 changes nothing, so the
  // revision goes up by one.
  ASSERT_TRUE(frames.fire(PresenceNotifier::kFrame));
  EXPECT_EQ(notifier.revision(), 1u);

  // A marquee that came and went within a frame leaves the views alone.
  notifier.applyMarquee("r1", 1, PresenceRect{1, 2, 3, 4});
  notifier.applyMarquee("r1", 1, std::nullopt);
  // The first marquee did ask for a frame, so the timer runs, but the result equals what is
  // already published and the revision stays at 1.
  ASSERT_TRUE(frames.fire(PresenceNotifier::kFrame));
  EXPECT_EQ(notifier.revision(), 1u);

  // Without the frame clock what waits is shown at once, and every later change too.
  notifier.applyPeers("r1", {peerOf(1, "u"), peerOf(2, "v")});
  // An empty factory ends the pacing: it publishes the second peer, which was still waiting, and
  // leaves no timer running.
  notifier.publishOncePerFrame({});
  EXPECT_EQ(notifier.state().spaces.at("r1").peers.size(), 2u);
  EXPECT_TRUE(frames.running().empty());
  notifier.applyPeers("r1", {});
  EXPECT_TRUE(notifier.state().spaces.at("r1").peers.empty());
}

TEST(PresenceQueriesTest, FindPeersBySpaceDocumentAndUser) {
  PresenceState state;
  // User "u" is on "b" through two clients, "v" is on another document and "w" is on none.
  state.spaces["r1"].peers = {peerOf(1, "u"), peerOf(2, "v", "other"), peerOf(3, "u"), peerOf(4, "w", std::nullopt)};
  EXPECT_EQ(peersInSpace(state, "r1").size(), 4u);
  EXPECT_TRUE(peersInSpace(state, std::nullopt).empty());
  EXPECT_TRUE(peersInSpace(state, "r2").empty());

  std::vector<std::int64_t> distinct;
  for (const PeerPresence& p : distinctPeersOnDocument(state, "r1", "b")) distinct.push_back(p.clientId);
  // Client 3 is the same user as client 1 on the same document, so only the first of them remains.
  EXPECT_EQ(distinct, (std::vector<std::int64_t>{1}));
  EXPECT_TRUE(distinctPeersOnDocument(state, "r1", std::nullopt).empty());

  const SpaceMember member(SpaceMember::Fields{.id = "u", .name = "U", .email = "", .role = "editor",
                                               .pending = false, .avatar = std::nullopt});
  // matchesUserId returns a predicate that takes a member, ready for a search through a member
  // list.
  EXPECT_TRUE(matchesUserId("u")(member));
  EXPECT_FALSE(matchesUserId("v")(member));
}

}  // namespace
}  // namespace velmora
