// The live connection against the fake live server, with its timers stepped by hand.
#include "app/sync/live/live_connection.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QTest>
#include <string>
#include <vector>

#include "tests/fakes/fake_sync_server.h"
#include "tests/fakes/manual_live_timers.h"

namespace velmora {
namespace {

using ::testing::ElementsAre;
using Json = nlohmann::ordered_json;
using namespace std::chrono_literals;

// Follows a live connection through opening, throttled sending, failure, reconnect and close. The
// connection gets its timers from ManualLiveTimers, so a ping, a send slot or a reconnect comes
// when a test fires it, while socket traffic still runs through the event loop and is awaited with
// qWaitFor. Callbacks turn incoming notices into short strings in one vector, which lets a test
// compare kind, space and order at once. The fake server keeps the frames of all connections in
// one list, so indexes and counts run on across a reconnect.
constexpr const char* kLiveToken = "live-token-0815";

class LiveConnectionTest : public ::testing::Test {
 protected:
  void open() {
    LiveCallbacks callbacks{
        .changed = [this](const std::string& id) { notices.push_back("changed " + id); },
        .presence = [this](const std::string& id, std::vector<PeerPresence> peers) {
          notices.push_back("presence " + id + " " + std::to_string(peers.size()));
        },
        .removed = [this](const std::string& id) { notices.push_back("removed " + id); },
    };
    live = std::make_unique<LiveConnection>(server.syncAddress(), kLiveToken, std::move(callbacks), timers.factory());
    live->openLiveSocket();
  }
  // open returns before the socket is connected. Tests that need the server on the other end
  // before their first step start here.
  void openAndConnect() {
    open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return live->isSocketConnected(); }, 5000));
  }
  testing::FakeLiveServer& fake() { return server.live(); }
  // Sends a presence that marks the end of what a step sent, and waits for it: frames arrive in
  // order, so everything before it has arrived too.
  void sendMarkerAndWait(const std::string& area) {
    // A presence equal to the last one is not sent again, so two markers in one test need
    // different area texts; a repeated text would put no new frame behind the step.
    live->sendPresence(PresenceMessage{std::nullopt, area, std::nullopt, {}, std::nullopt});
    ASSERT_TRUE(QTest::qWaitFor([&] {
      const auto presences = fake().framesOfType("presence");
      return !presences.empty() && presences.back()["area"] == area;
    }, 5000));
  }
  // Connections are numbered from 1, in the order the server took them.
  std::vector<std::string> typesOfConnection(int number) {
    std::vector<std::string> types;
    for (const testing::FakeLiveServer::Frame& frame : server.live().frames()) {
      if (frame.connection == number) types.push_back(frame.json()["type"].get<std::string>());
    }
    return types;
  }
  // Waits for the connection to let go of its socket. The planned wait can then be read from
  // timers.running().
  bool waitForReconnectPlanned() {
    return QTest::qWaitFor([&] { return !live->hasSocket(); }, 5000);
  }

  testing::FakeSyncServer server;
  testing::ManualLiveTimers timers;
  std::vector<std::string> notices;
  // Declared last and therefore destroyed first, while the server, the timers and the notices its
  // callbacks write to still exist.
  std::unique_ptr<LiveConnection> live;
};

TEST_F(LiveConnectionTest, EveryOpeningGreetsThenAsksForTheSpacesThenRepeatsThePresence) {
  open();  // the frames are written before the socket has connected
  live->setWatchedSpaces({"r1", "r2"});
  const PresenceMessage presence{"r1", "boards", "b", {"t"}, PeerActivity::editing};
  live->sendPresence(presence);
  // The repeat must leave no frame. The ping below arriving as frames()[3], straight after hello,
  // watch and presence, confirms it.
  live->sendPresence(presence);
  ASSERT_TRUE(fake().waitForFrames(3));
  EXPECT_THAT(typesOfConnection(1), ElementsAre("hello", "watch", "presence"));
  EXPECT_EQ(fake().frames()[0].text, R"({"type":"hello","token":"live-token-0815"})");
  EXPECT_EQ(fake().framesOfType("watch")[0]["spaces"], Json::array({"r1", "r2"}));

  ASSERT_TRUE(timers.fire(20s));
  ASSERT_TRUE(fake().waitForFrames(4));
  EXPECT_EQ(fake().frames()[3].text, R"({"type":"ping"})");

  fake().dropAll();
  ASSERT_TRUE(waitForReconnectPlanned());
  EXPECT_THAT(timers.running(), ElementsAre(1000ms));  // one plan for one failure, no ping
  ASSERT_TRUE(timers.fire(1s));
  // Four frames came over the first connection, and hello, watch and presence over the second make
  // seven. Index 6 is thus the replayed presence and index 2 the original.
  ASSERT_TRUE(fake().waitForFrames(7));
  EXPECT_THAT(typesOfConnection(2), ElementsAre("hello", "watch", "presence"));
  EXPECT_EQ(fake().frames()[6].text, fake().frames()[2].text);
}

TEST_F(LiveConnectionTest, RefusedOpeningsBackOffAndAReceivedFrameStartsOver) {
  server.refuseLive(true);
  open();
  std::vector<std::chrono::milliseconds> waits;
  // The first opening and the retries fired in rounds 0 to 4 are refused, which gives six
  // failures. Round 5 lifts the refusal before it fires, so that retry gets through. The doubling
  // would reach 16 after 8 and is held at 15.
  for (int failure = 0; failure < 6; ++failure) {
    ASSERT_TRUE(waitForReconnectPlanned()) << failure;
    ASSERT_EQ(timers.running().size(), 1u) << failure;
    waits.push_back(timers.running()[0]);
    server.refuseLive(failure < 5);
    ASSERT_TRUE(timers.fire(waits.back()));
  }
  EXPECT_THAT(waits, ElementsAre(1s, 2s, 4s, 8s, 15s, 15s));

  ASSERT_TRUE(fake().waitForOpenConnections(1));
  fake().send({{"type", "changed"}, {"spaceId", "r1"}});
  // Text that cannot be parsed is passed over: it makes no notice, and the connection stays up for
  // the frame behind it.
  fake().sendText("no json");
  fake().send({{"type", "removed"}, {"spaceId", "r2"}});
  ASSERT_TRUE(QTest::qWaitFor([&] { return notices.size() == 2; }, 5000));
  EXPECT_THAT(notices, ElementsAre("changed r1", "removed r2"));
  // An accepted connection alone is not what this shows; the count is read after frames have
  // arrived. The next failure then waits 1 s, not 15 s.
  EXPECT_EQ(live->attemptCount(), 0);

  fake().dropAll();
  ASSERT_TRUE(waitForReconnectPlanned());
  EXPECT_THAT(timers.running(), ElementsAre(1000ms));
}

TEST_F(LiveConnectionTest, AMessageBeyondTheSizeLimitIsRefusedAndTheConnectionComesBack) {
  openAndConnect();
  // The padding alone is as long as the limit, so the JSON around it pushes the message over.
  // Apart from its size it is a valid notice, which is why the empty notices list below means
  // something.
  Json oversized{{"type", "changed"}, {"spaceId", "r1"}, {"pad", std::string(kLiveMaxIncomingMessageBytes, 'x')}};
  fake().send(oversized);
  ASSERT_TRUE(waitForReconnectPlanned()) << "the socket ends on a message it will not take";
  EXPECT_TRUE(notices.empty());
  ASSERT_TRUE(timers.fire(1s));
  ASSERT_TRUE(fake().waitForConnections(2));
  ASSERT_TRUE(QTest::qWaitFor([&] { return live->isSocketConnected(); }, 5000));
  fake().send({{"type", "changed"}, {"spaceId", "r2"}});
  ASSERT_TRUE(QTest::qWaitFor([&] { return !notices.empty(); }, 5000));
  EXPECT_THAT(notices, ElementsAre("changed r2"));
}

TEST_F(LiveConnectionTest, ThrottledKindsSendTheNewestOncePerIntervalAndEndsAtOnce) {
  openAndConnect();
  // Ten positions fall into one 40 ms slot. Each replaces the one before, so a single frame with x
  // = 10 goes out when the slot ends.
  for (int i = 1; i <= 10; ++i) live->sendCursor(CursorMessage{PresencePoint{double(i), 0}, std::nullopt, 1});
  live->sendMarquee(PresenceRect{1, 2, 3, 4});
  live->sendMarquee(std::nullopt);
  live->sendItemDraft(ItemDraft{.itemId = "n", .x = 5});
  // A draft that carries nothing but its item id is the end of that draft. Like the empty marquee
  // and the empty link, it goes out at once and discards the value still waiting.
  live->sendItemDraft(ItemDraft{.itemId = "n"});
  live->sendLinkDraft(LinkDraft{.fromId = "a", .side = "right"});
  live->sendLinkDraft(std::nullopt);
  sendMarkerAndWait("before the timers");
  EXPECT_TRUE(fake().framesOfType("cursor").empty());  // nothing at the leading edge
  EXPECT_THAT(timers.running(), ElementsAre(20s, 40ms));  // the ends cancelled their slots

  ASSERT_TRUE(timers.fire(40ms));
  sendMarkerAndWait("after the timers");
  const std::vector<Json> cursors = fake().framesOfType("cursor");
  ASSERT_EQ(cursors.size(), 1u);
  EXPECT_EQ(cursors[0]["x"], 10);
  const std::vector<Json> marquees = fake().framesOfType("marquee");
  ASSERT_EQ(marquees.size(), 1u);
  EXPECT_EQ(marquees[0].dump(), R"({"type":"marquee","box":null})");
  const std::vector<Json> drafts = fake().framesOfType("draft");
  ASSERT_EQ(drafts.size(), 1u);
  // The null x belongs to the end message. Together with the count of one it shows that the
  // waiting draft with x = 5 was never sent.
  EXPECT_TRUE(drafts[0]["x"].is_null());
  ASSERT_EQ(fake().framesOfType("link").size(), 1u);
  EXPECT_EQ(fake().framesOfType("link")[0].dump(), R"({"type":"link"})");

  live->sendCursor(CursorMessage{PresencePoint{11, 0}, std::nullopt, 1});  // the next burst waits again
  EXPECT_THAT(timers.running(), ElementsAre(20s, 40ms));
}

TEST_F(LiveConnectionTest, AfterCloseNothingIsSentNorPlanned) {
  openAndConnect();
  ASSERT_TRUE(fake().waitForFrames(1));
  // This cursor is still waiting for its slot when the connection closes, and it is dropped with
  // its timer, not flushed.
  live->sendCursor(CursorMessage{PresencePoint{1, 1}, std::nullopt, 1});
  live->closeLive();
  EXPECT_TRUE(timers.running().empty());
  live->sendCursor(CursorMessage{PresencePoint{2, 2}, std::nullopt, 1});
  live->sendMarquee(std::nullopt);
  // Closing is final for this object: neither an open nor a planned reconnect brings back a socket
  // or a timer.
  live->openLiveSocket();
  live->scheduleReconnect();
  EXPECT_TRUE(timers.running().empty());
  EXPECT_FALSE(live->hasSocket());
  // Once the server has seen the connection end, a frame sent before that would be in its list.
  // Checking the types earlier could miss a late one.
  ASSERT_TRUE(QTest::qWaitFor([&] { return fake().openConnectionCount() == 0; }, 5000));
  EXPECT_THAT(fake().types(), ElementsAre("hello"));
  EXPECT_EQ(fake().connectionCount(), 1);
}

}  // namespace
}  // namespace velmora
