/*
 * Checks how peers are picked by space and document, and when an item draft counts as an end. The
 * lookup is compared by user id, in the order in which the state lists the peers.
 */
#include "app/model/presence/presence_state.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

PeerPresence peer(std::string userId, std::optional<std::string> docId) {
  return PeerPresence{.userId = std::move(userId), .docId = std::move(docId), .activeItemIds = {}, .activity = {},
                      .cursor = {}};
}

std::vector<std::string> userIds(const std::vector<PeerPresence>& peers) {
  std::vector<std::string> ids;
  for (const PeerPresence& p : peers) ids.push_back(p.userId);
  return ids;
}

TEST(PeersOnDocumentTest, KeepsThePeersOfThatDocumentInOrder) {
  PresenceState state;
  state.spaces["s1"].peers = {peer("a", "board"), peer("b", "other"), peer("c", "board"), peer("d", std::nullopt)};
  // The same document id in a second space: a lookup that ignored the space would also return "e"
  // for "s1".
  state.spaces["s2"].peers = {peer("e", "board")};

  struct Case {
    const char* space;
    std::optional<std::string> doc;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"s1", "board", {"a", "c"}},
      {"s1", "other", {"b"}},
      {"s1", std::nullopt, {}},  // no document: nobody, not the peers without one
      {"s2", "board", {"e"}},
      {"missing", "board", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(userIds(peersOnDocument(state, c.space, c.doc)), c.expected) << c.space;
  }
}

TEST(ItemDraftTest, ADraftWithOnlyItsIdEndsIt) {
  EXPECT_TRUE(ItemDraft{.itemId = "t"}.endsDraft());
  // Zero is a value like any other: index 0 with a column, or x at 0.0, keeps the draft alive.
  // What counts is whether a field is set.
  EXPECT_FALSE((ItemDraft{.itemId = "t", .columnId = "c", .index = 0}.endsDraft()));
  EXPECT_FALSE((ItemDraft{.itemId = "t", .x = 0.0}.endsDraft()));
}

}  // namespace
}  // namespace velmora
