// The wire forms of the live connection: what it writes, what it reads and what it drops.
#include "app/sync/live/live_messages.h"

#include <gtest/gtest.h>

#include <variant>

#include "app/sync/live/live_address.h"
#include "app/sync/live/live_connection.h"

namespace velmora {
namespace {

// Pins the JSON text of outgoing live messages and the meaning given to incoming ones, along with
// the live address and the reconnect delay. Outgoing messages are compared as dumped strings, so
// key order, null keys and number format all count. Incoming frames pass through
// decodeLiveMessage, which gives a notice of one kind or nothing, and summaryOf shortens that
// result for the table of cases. The receipt time is a fixed value handed to the decoder, so a
// decoded peer can be compared as a whole.
const DateTime kReceived = DateTime::fromMillisecondsSinceEpoch(1'000'000, true);

TEST(LiveAddressTest, TurnsTheServerAddressIntoItsLiveAddress) {
  // http turns into ws and https into wss. Slashes at the end of the path go before /live is
  // added, so "/sync///" gives "/sync/live", and a query stays behind the new path.
  const std::pair<const char*, const char*> cases[] = {
      {"http://127.0.0.1:8080/sync///", "ws://127.0.0.1:8080/sync/live"},
      {"https://example.org/sync", "wss://example.org/sync/live"},
      {"https://example.org", "wss://example.org/live"},
      {"ws://example.org/a/?k=v", "ws://example.org/a/live?k=v"},  // another beginning stays
  };
  for (const auto& [server, live] : cases) {
    const std::optional<QUrl> address = liveAddressOf(server);
    ASSERT_TRUE(address) << server;
    EXPECT_EQ(address->toString().toStdString(), live) << server;
  }
  EXPECT_FALSE(liveAddressOf("not an address"));
}

TEST(LiveReconnectTest, WaitsLongerAfterEachFailureUpToFifteenSeconds) {
  // The delay is two to the number of failed attempts, in seconds, held at 15: four failures would
  // give 16.
  const int expected[] = {1, 2, 4, 8, 15};
  for (int attempts = 0; attempts < 5; ++attempts) EXPECT_EQ(liveReconnectDelaySeconds(attempts), expected[attempts]);
  EXPECT_EQ(liveReconnectDelaySeconds(70), 1);  // a power beyond the range counts as 0
}

TEST(LiveMessagesTest, WritesTypeFirstAndEveryKeyOfADraft) {
  EXPECT_EQ(livePingMessage().dump(), R"({"type":"ping"})");
  // Fields of a draft that are not set are written as null and not left out, so the text always
  // has the same keys in the same order.
  EXPECT_EQ(liveDraftMessage(ItemDraft{.itemId = "n", .x = 1.5, .colorIndex = 2}).dump(),
            R"({"type":"draft","itemId":"n","x":1.5,"y":null,"width":null,"height":null,"rotation":null,)"
            R"("columnId":null,"index":null,"colorIndex":2,"fillColorIndex":null})");
  EXPECT_EQ(livePresenceMessage(PresenceMessage{"r1", "boards", "b", {"t"}, PeerActivity::editing}).dump(),
            R"({"type":"presence","spaceId":"r1","area":"boards","docId":"b","activeItemIds":["t"],"activity":"editing"})");
  // Coordinates are floating point, so 1 is written as 1.0. The zoom is a value of its own in the
  // message struct but travels inside the viewport object.
  EXPECT_EQ(liveCursorMessage(CursorMessage{PresencePoint{1, 2}, PresenceRect{0, 0, 10, 20}, 2}).dump(),
            R"({"type":"cursor","x":1.0,"y":2.0,"viewport":{"x":0.0,"y":0.0,"w":10.0,"h":20.0,"zoom":2.0}})");
  EXPECT_EQ(liveCursorMessage(CursorMessage{}).dump(), R"({"type":"cursor","x":null,"y":null,"viewport":null})");
  // The two ends differ on the wire: a link that ends leaves out its keys altogether, while a
  // marquee that ends keeps its box key with null.
  EXPECT_EQ(liveLinkMessage(std::nullopt).dump(), R"({"type":"link"})");
  EXPECT_EQ(liveLinkMessage(LinkDraft{.fromId = "a", .side = "left", .x = 3, .y = 4, .targetId = "b"}).dump(),
            R"({"type":"link","fromId":"a","side":"left","x":3.0,"y":4.0,"targetId":"b","targetSide":null})");
  EXPECT_EQ(liveMarqueeMessage(std::nullopt).dump(), R"({"type":"marquee","box":null})");
}

TEST(LiveMessagesTest, SamePresenceComparesEveryKeyAndListsByPosition) {
  const PresenceJson last = livePresenceMessage(PresenceMessage{"r1", "boards", "b", {"a", "b"}, std::nullopt});
  EXPECT_TRUE(samePresenceMessage(last, last));
  // The same two ids in the other order count as a change, because the lists are compared position
  // by position and not as sets.
  EXPECT_FALSE(samePresenceMessage(livePresenceMessage(PresenceMessage{"r1", "boards", "b", {"b", "a"}, std::nullopt}),
                                   last));
  EXPECT_FALSE(samePresenceMessage(livePresenceMessage(PresenceMessage{"r1", "boards", "b", {"a"}, std::nullopt}),
                                   last));
  // An activity that was unset and now has a value is a difference too, with all other fields
  // equal.
  EXPECT_FALSE(samePresenceMessage(
      livePresenceMessage(PresenceMessage{"r1", "boards", "b", {"a", "b"}, PeerActivity::selected}), last));
}

// What a received frame becomes, in a few words, so one table covers every kind.
std::string summaryOf(const std::optional<LiveNotice>& notice) {
  if (!notice) return "dropped";
  // Cuts the numbers to whole ones and lists them as x, y, width, height. "none" stands for a
  // missing rectangle.
  auto rect = [](const std::optional<PresenceRect>& r) {
    return r ? std::to_string(int(r->x)) + "," + std::to_string(int(r->y)) + "," + std::to_string(int(r->width)) +
                   "," + std::to_string(int(r->height))
             : std::string("none");
  };
  // Picks the branch by the notice's type while compiling. A kind added to LiveNotice needs a
  // branch of its own here, since the lambda has no return after the last one.
  return std::visit(
      [&](const auto& n) -> std::string {
        using T = std::decay_t<decltype(n)>;
        if constexpr (std::is_same_v<T, LiveChanged>) return "changed " + n.spaceId;
        if constexpr (std::is_same_v<T, LiveRemoved>) return "removed " + n.spaceId;
        if constexpr (std::is_same_v<T, LivePeers>) {
          std::string text = "peers " + n.spaceId;
          for (const PeerPresence& p : n.peers) text += " " + std::to_string(p.clientId) + ":" + p.userId;
          return text;
        }
        if constexpr (std::is_same_v<T, LiveCursor>) {
          // to_string writes six decimals, so a zoom of 2 is "2.000000" and its first three
          // characters give "2.0".
          return "cursor " + n.spaceId + " " + std::to_string(n.clientId) + " " +
                 (n.point ? std::to_string(int(n.point->x)) + "," + std::to_string(int(n.point->y)) : "none") +
                 " " + rect(n.viewport) + " z" + std::to_string(n.zoom).substr(0, 3);
        }
        if constexpr (std::is_same_v<T, LiveDraft>) {
          // A draft that goes on without an x shows as x-1, which keeps it apart from " end". The
          // index is added in both cases.
          return "draft " + n.spaceId + " " + std::to_string(n.clientId) + " " + n.draft.itemId +
                 (n.draft.endsDraft() ? " end" : " x" + std::to_string(int(n.draft.x.value_or(-1)))) +
                 (n.draft.index ? " i" + std::to_string(*n.draft.index) : "");
        }
        if constexpr (std::is_same_v<T, LiveMarquee>) {
          return "marquee " + n.spaceId + " " + std::to_string(n.clientId) + " " + rect(n.box);
        }
        if constexpr (std::is_same_v<T, LiveLink>) {
          return "link " + n.spaceId + " " + std::to_string(n.clientId) + " " +
                 (n.draft ? n.draft->fromId + "/" + n.draft->side : "none");
        }
      },
      *notice);
}

// The table shows the line between the two treatments: an optional value that is absent gets a
// default or stays empty, while a value of the wrong kind drops the frame as a whole. One bad peer
// in a list therefore discards the good peers beside it.
TEST(LiveMessagesTest, ReadsEveryKindByNameAndDropsWhatIsMalformed) {
  // Numbers for whole fields are cut, so 7.9 becomes 7 and 2.7 becomes 2, but 1e300 fits no client
  // id and is dropped. An empty peer gets id 0 and no user. A draft with just an index still
  // counts as ended. A box without h is no box, and a cursor without y no point, yet both notices
  // stand. A link without a side means right. A viewport may carry a zoom alone: no rectangle
  // then, but z3.0; without any zoom it is 1.0.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"spaceId":"r1","type":"changed"})", "changed r1"},
      {R"({"type":"removed","spaceId":"r1"})", "removed r1"},
      {R"({"type":"presence","spaceId":"r1","peers":[{"clientId":7.9,"userId":"u"},{}]})", "peers r1 7:u 0:"},
      {R"({"type":"presence","spaceId":"r1"})", "peers r1"},
      {R"({"type":"draft","spaceId":"r1","clientId":3,"itemId":"n","x":12,"index":2.7})", "draft r1 3 n x12 i2"},
      {R"({"type":"draft","spaceId":"r1","clientId":3,"itemId":"n","index":2})", "draft r1 3 n end i2"},
      {R"({"type":"marquee","spaceId":"r1","clientId":3,"box":{"x":1,"y":2,"w":3,"h":4}})", "marquee r1 3 1,2,3,4"},
      {R"({"type":"marquee","spaceId":"r1","clientId":3,"box":{"x":1,"y":2,"w":3}})", "marquee r1 3 none"},
      {R"({"type":"link","spaceId":"r1","clientId":3,"fromId":"a"})", "link r1 3 a/right"},
      {R"({"type":"link","spaceId":"r1","clientId":3,"fromId":null,"side":"left"})", "link r1 3 none"},
      {R"({"type":"cursor","spaceId":"r1","clientId":3,"x":5,"y":6,"viewport":{"x":0,"y":0,"w":9,"h":9,"zoom":2}})",
       "cursor r1 3 5,6 0,0,9,9 z2.0"},
      {R"({"type":"cursor","spaceId":"r1","clientId":3,"x":5,"viewport":null})", "cursor r1 3 none none z1.0"},
      {R"({"type":"cursor","spaceId":"r1","clientId":3,"viewport":{"zoom":3}})", "cursor r1 3 none none z3.0"},
      // Missing ids, wrong kinds anywhere, and what is no message at all.
      {R"({"type":"changed"})", "dropped"},
      {R"({"type":"changed","spaceId":null})", "dropped"},
      {R"({"type":"changed","spaceId":4})", "dropped"},
      {R"({"type":"draft","spaceId":"r1","itemId":"n","x":1})", "dropped"},
      {R"({"type":"draft","spaceId":"r1","clientId":"3","itemId":"n"})", "dropped"},
      {R"({"type":"draft","spaceId":"r1","clientId":3,"itemId":"n","x":"1"})", "dropped"},
      {R"({"type":"draft","spaceId":"r1","clientId":1e300,"itemId":"n"})", "dropped"},
      {R"({"type":"cursor","spaceId":"r1","clientId":3,"viewport":5})", "dropped"},
      {R"({"type":"cursor","spaceId":"r1","clientId":3,"viewport":{"zoom":"2"}})", "dropped"},
      {R"({"type":"presence","spaceId":"r1","peers":[{"clientId":1},7]})", "dropped"},
      {R"({"type":"presence","spaceId":"r1","peers":{"clientId":1}})", "dropped"},
      {R"({"type":"presence","spaceId":"r1","peers":[{"activeItemIds":["a",1]}]})", "dropped"},
      {R"({"type":"link","spaceId":"r1","clientId":3,"fromId":"a","x":true})", "dropped"},
      {R"({"type":"unknown","spaceId":"r1","clientId":3})", "dropped"},
      {R"({"type":7,"spaceId":"r1"})", "dropped"},
      {R"(["changed"])", "dropped"},
      {R"({"type":"changed",)", "dropped"},
  };
  // The failing frame is printed with the mismatch, as the short summaries alone would not tell
  // which row it was.
  for (const auto& [frame, expected] : cases) {
    EXPECT_EQ(summaryOf(decodeLiveMessage(frame, kReceived)), expected) << frame;
  }
}

TEST(LiveMessagesTest, APeerCarriesEveryFieldAndTheTimeOfReceipt) {
  const std::optional<LiveNotice> notice = decodeLiveMessage(
      R"({"type":"presence","spaceId":"r1","peers":[{"clientId":2,"userId":"u","name":"Ann","area":"canvas",)"
      R"("docId":"b","activeItemIds":["n"],"activity":"dragging","x":1,"y":2,)"
      R"("viewport":{"x":0,"y":0,"w":5,"h":6,"zoom":0.5}},{"clientId":3,"activity":"dancing","x":1}]})",
      kReceived);
  // std::get throws on another kind of notice, so the kind is settled by this ASSERT first.
  ASSERT_TRUE(notice && std::holds_alternative<LivePeers>(*notice));
  // Refers into notice and copies nothing, so notice has to outlive it.
  const std::vector<PeerPresence>& peers = std::get<LivePeers>(*notice).peers;
  ASSERT_EQ(peers.size(), 2u);
  // Compares the whole struct, so a field that the decoder forgets shows up here. seenAt comes
  // from the time handed to the decoder, since the message holds none, and the zoom moves from the
  // viewport object to the peer itself.
  EXPECT_EQ(peers[0], (PeerPresence{.userId = "u", .name = "Ann", .area = "canvas", .docId = "b",
                                    .activeItemIds = {"n"}, .activity = PeerActivity::dragging,
                                    .cursor = PresencePoint{1, 2}, .viewport = PresenceRect{0, 0, 5, 6}, .zoom = 0.5,
                                    .seenAt = kReceived, .clientId = 2}));
  EXPECT_FALSE(peers[1].activity);  // an unknown activity is none
  EXPECT_FALSE(peers[1].cursor);    // a point needs both numbers
}

}  // namespace
}  // namespace velmora
