/*
 * Checks that the peer selections, marquees and link drafts drawn on a canvas come from one
 * document of a team space. Both tests read the same presence fixture: two peers on document b1
 * and one elsewhere. The first expects only the b1 peers' data, coloured by member; the second
 * expects nothing without a space or in a personal one.
 */
#include "app/canvas/painters/peer_canvas_presence.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/model/colours/member_color.h"
#include "app/data/records/space_member.h"

namespace velmora {
namespace {

Space spaceOf(bool personal, std::vector<SpaceMember> members = {}) {
  // Personal spaces get the remote id too, so they match the fixture's presence entry and an empty
  // result must come from the personal flag.
  return Space(Space::Fields{.id = personal ? "personal" : "team", .name = "S", .isPersonal = personal,
                             .colorIndex = 0, .createdAt = DateTime::now(), .members = std::move(members),
                             .remoteId = std::string("r1")});
}

SpaceMember member(std::string id) {
  return SpaceMember(SpaceMember::Fields{.id = std::move(id), .name = "M", .email = "", .role = "editor",
                                         .pending = false, .avatar = std::nullopt});
}

PresenceState presenceOnBrainstorm() {
  SpacePresence space;
  space.peers = {
      PeerPresence{.userId = "u1", .docId = "b1", .activeItemIds = {"n1", "n2"}, .activity = PeerActivity::selected,
                   .clientId = 1},
      PeerPresence{.userId = "u2", .docId = "b1", .activeItemIds = {"n2"}, .activity = PeerActivity::dragging,
                   .clientId = 2},
      PeerPresence{.userId = "u3", .docId = "other", .activeItemIds = {"n3"}, .clientId = 3},
  };
  // Keys are client ids, which lead to a peer and so to its document: 2 is u2 on b1, while 3 is u3
  // on another document and must be dropped.
  space.marquees = {{2, PresenceRect{1, 2, 3, 4}}, {3, PresenceRect{5, 6, 7, 8}}};
  space.linkDrafts = {{1, LinkDraft{.fromId = "n1", .side = "right", .x = 10, .y = 20}},
                      {3, LinkDraft{.fromId = "n3", .side = "left"}}};
  PresenceState presence;
  // The key equals the space's remoteId, not its local id "team".
  presence.spaces["r1"] = space;
  return presence;
}

TEST(PeerCanvasPresenceTest, TakesOnlyPeersOnTheBrainstormInTheirMemberColours) {
  const Space team = spaceOf(false, {member("u1"), member("u2")});
  const PresenceState presence = presenceOnBrainstorm();

  // A later peer overwrites an earlier one: n2 is dragged.
  EXPECT_EQ(peerSelections(team, presence, "b1"), (std::map<std::string, bool>{{"n1", false}, {"n2", true}}));
  const std::vector<PeerMarquee> marquees = peerMarquees(team, presence, "b1");
  // Stops the test here on a wrong count, since indexing an empty vector below would be undefined.
  ASSERT_EQ(marquees.size(), 1u);
  EXPECT_EQ(marquees[0].rect, QRectF(1, 2, 3, 4));
  EXPECT_EQ(marquees[0].color, memberColor(team, "u2"));
  const std::vector<PeerLinkDraft> drafts = peerLinkDrafts(team, presence, "b1");
  ASSERT_EQ(drafts.size(), 1u);
  EXPECT_EQ(drafts[0].draft.fromId, "n1");
  EXPECT_EQ(drafts[0].color, memberColor(team, "u1"));
}

TEST(PeerCanvasPresenceTest, NothingOutsideATeamSpace) {
  const PresenceState presence = presenceOnBrainstorm();
  for (const std::optional<Space>& space : {std::optional<Space>(), std::optional<Space>(spaceOf(true))}) {
    EXPECT_TRUE(peerSelections(space, presence, "b1").empty());
    EXPECT_TRUE(peerMarquees(space, presence, "b1").empty());
    EXPECT_TRUE(peerLinkDrafts(space, presence, "b1").empty());
  }
}

}  // namespace
}  // namespace velmora
