// The sync controller's live connection on a real temporary profile against the fake sync server
// and its live socket.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <QWebSocketProtocol>
#include <string>
#include <vector>

#include "app/data/profile/profile_storage.h"
#include "app/data/records/space.h"
#include "app/data/repositories/box_accessors.h"
#include "app/data/repositories/ui_state_keys.h"
#include "app/data/store/box.h"
#include "app/platform/log_file.h"
#include "app/sync/live/live_connection.h"
#include "app/model/presence/presence_provider.h"
#include "app/sync/sync_controller.h"
#include "app/sync/sync_providers.h"
#include "tests/fakes/fake_sync_server.h"
#include "tests/fakes/manual_live_timers.h"
#include "tests/support/temp_data_folder.h"

namespace velmora {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using Json = nlohmann::ordered_json;
using namespace std::chrono_literals;

// Runs the controller's live connection against a fake server in the same process: the tests send
// frames through the fake's socket and check what the controller stores, answers, logs or closes.
// The fixture hands the controller manual timers, so back-off and presence frames move on only
// when a test fires them, while the socket traffic runs on the real Qt event loop inside the
// waits. The session token must be stored before the controller is first read, since
// startConnected() brings the connection up by that read.
constexpr const char* kLiveSessionToken = "secret-token-live";
constexpr const char* kLiveTeam = "team";
constexpr const char* kLiveRemote = "r-1";

class LivePresenceTest : public testing::TempDataFolderTest {
 protected:
  // The settings lambda is run when the provider is read, so it takes the address and the timers
  // from members that are fully built by then.
  LivePresenceTest() {
    openLogFile(dataFolder.path());
    container.override(serviceSettingsProvider, [this](Ref&) {
      return ServiceSettings{.baseAddress = server.address(),
                             .syncLimits = {.request = 1500ms, .watch = 5000ms},
                             // No pass but the first: the pulls a test counts are its own.
                             .syncIntervals = {.periodic = std::chrono::minutes(10),
                                               .debounce = std::chrono::minutes(10), .watchRetry = 30ms},
                             .liveTimers = timers.factory()};
    });
    openProfileStorage("p1");
  }
  ~LivePresenceTest() override {
    // The controller is disposed while the profile is still open; server and timers also still
    // stand, as members go only after this body.
    container.notifier(syncControllerProvider).dispose();
    closeProfileStorage();
  }

  void addTeamSpace() {
    // The space has two names: the boxes know it as "team", the server and its frames as "r-1".
    // The remoteId joins them.
    spacesBox().put(Space({.id = kLiveTeam, .name = "Team", .isPersonal = false, .colorIndex = 1,
                           .createdAt = DateTime::now(), .members = {}, .remoteId = std::string(kLiveRemote)}));
    uiStateBox()->putValue(kCurrentSpaceIdKey, store::Value(std::string(kLiveTeam)));
    server.space(kLiveRemote);
  }
  // A start with a stored session, until the live socket is connected and, with a team space,
  // the first pass is over.
  void startConnected() {
    uiStateBox()->putValue(kSyncTokenKey, store::Value(std::string(kLiveSessionToken)));
    // Without addTeamSpace() the box has no "team", and the wait for the first pass is left out.
    const bool teamSpace = spacesBox().get(kLiveTeam).has_value();
    controller();
    // live() is checked first, as the connection may not exist yet. The helper is void because
    // ASSERT_TRUE leaves by a bare return, which ends this helper and not the calling test.
    ASSERT_TRUE(waitFor([&] { return live() && live()->isSocketConnected(); }));
    if (teamSpace) {
      ASSERT_TRUE(waitFor([&] { return container.read(syncControllerProvider).lastSyncAt.has_value(); }));
    }
  }
  SyncController& controller() { return container.notifier(syncControllerProvider); }
  LiveConnection* live() { return controller().liveConnection(); }
  testing::FakeLiveServer& fake() { return server.live(); }
  bool waitFor(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 5000); }
  // A presence with a new area ends a step: frames arrive in order.
  void markAndWait(const std::string& area) {
    // Give an area not used before in the test: the wait looks only at the last presence frame, so
    // a repeated area could match a frame sent earlier.
    controller().setPresence(area, std::nullopt);
    ASSERT_TRUE(waitFor([&] {
      const auto presences = fake().framesOfType("presence");
      return !presences.empty() && presences.back()["area"] == area;
    }));
  }
  // Waits with the presence frames running, as the event loop runs them in the window.
  bool waitForShown(const std::function<bool(const PresenceState&)>& condition, int* frames = nullptr) {
    return QTest::qWaitFor([&] {
      // Only a fire that returns true is counted, so the caller's number is that of the frames
      // that really ran. The star matters: the int grows, not the pointer.
      if (timers.fire(PresenceNotifier::kFrame) && frames) ++*frames;
      return condition(container.read(presenceProvider));
    }, 20000);
  }
  // Counts from the start of the server, first pass included, so a test compares with a count
  // taken before its own step.
  std::size_t pulls() { return server.requestsTo(std::string("/sync/spaces/") + kLiveRemote + "/pull").size(); }

  // The order of these members matters: the container goes first and the server last, so the
  // settings lambda never outlives what it refers to.
  testing::FakeSyncServer server;
  testing::ManualLiveTimers timers;
  StateContainer container;
};

TEST_F(LivePresenceTest, TheSessionGreetsWatchesItsTeamSpacesAndNamesTheTokenNowhereElse) {
  addTeamSpace();
  startConnected();
  ASSERT_TRUE(fake().waitForFrames(3));
  // One team space gives three opening frames in this order, and the watch frame names the space
  // by its remote id.
  EXPECT_THAT(fake().types(), ElementsAre("hello", "watch", "presence"));
  EXPECT_EQ(fake().framesOfType("watch")[0]["spaces"], Json::array({kLiveRemote}));
  const std::string log = testing::readFile(dataFolder.file("velmora.log"));
  // The port differs from run to run, so the text stops before it. Finding these lines also shows
  // that the missing token below is not owed to an empty log.
  EXPECT_THAT(log, HasSubstr("Live-Verbindung wird aufgebaut: ws://127.0.0.1:"));
  EXPECT_THAT(log, HasSubstr("/sync/live"));
  EXPECT_THAT(log, Not(HasSubstr(kLiveSessionToken)));
}

TEST_F(LivePresenceTest, AChangedNoticePullsThatSpaceOnceAlsoWhileItsWatchWaits) {
  addTeamSpace();
  startConnected();
  // The watch request must already be open, as the pull is to come from the notice while that
  // request waits.
  ASSERT_TRUE(waitFor([&] { return controller().isWatching(kLiveTeam); }));
  const std::size_t before = pulls();
  // The unknown space goes first. Frames arrive in order, so a pull wrongly made for it would push
  // the count past before + 1.
  fake().send({{"type", "changed"}, {"spaceId", "unknown"}});
  fake().send({{"type", "changed"}, {"spaceId", kLiveRemote}});
  ASSERT_TRUE(waitFor([&] { return pulls() == before + 1; }));
  // The wait above ends at the first pull; this pause gives a second one time to show up.
  QTest::qWait(100);
  EXPECT_EQ(pulls(), before + 1);
}

TEST_F(LivePresenceTest, ARemovedNoticeDeletesTheSpaceAndRaisesTheRemovalFlag) {
  addTeamSpace();
  startConnected();
  // The notice names "r-1", and the controller has to find the local "team" from it.
  fake().send({{"type", "removed"}, {"spaceId", kLiveRemote}});
  ASSERT_TRUE(waitFor([&] { return !spacesBox().get(kLiveTeam).has_value(); }));
  EXPECT_EQ(container.read(removedFromSpaceProvider), "Team");
  // The connection keeps watching the ids it had: no team space is left to name.
  EXPECT_EQ(live()->watchedSpaces(), std::vector<std::string>{kLiveRemote});
}

TEST_F(LivePresenceTest, PresenceFramesReachThePresenceState) {
  addTeamSpace();
  startConnected();
  fake().send({{"type", "presence"}, {"spaceId", kLiveRemote},
               {"peers", Json::array({{{"clientId", 4}, {"userId", "u"}, {"docId", "b"}}})}});
  fake().send({{"type", "marquee"}, {"spaceId", kLiveRemote}, {"clientId", 4},
               {"box", {{"x", 1}, {"y", 2}, {"w", 3}, {"h", 4}}}});
  // The marquee was sent last, so once it shows, the peers sent before it have been taken in too.
  ASSERT_TRUE(waitForShown([&](const PresenceState& state) {
    return state.spaces.contains(kLiveRemote) && !state.spaces.at(kLiveRemote).marquees.empty();
  }));
  const SpacePresence& space = container.read(presenceProvider).spaces.at(kLiveRemote);
  ASSERT_EQ(space.peers.size(), 1u);
  EXPECT_EQ(space.peers[0].userId, "u");

  // One peer that is no object drops the whole message: the previous peers stay.
  fake().send({{"type", "presence"}, {"spaceId", kLiveRemote}, {"peers", Json::array({{{"clientId", 5}}, 7})}});
  fake().send({{"type", "removed"}, {"spaceId", "unknown"}});
  fake().send({{"type", "presence"}, {"spaceId", kLiveRemote}, {"peers", Json::array()}});
  // at() needs the space's entry to stay in the state even when its last peer has left.
  ASSERT_TRUE(waitForShown([&](const PresenceState& state) { return state.spaces.at(kLiveRemote).peers.empty(); }));
  // The marquee belonged to client 4 and goes with that peer, though no message took it back.
  EXPECT_TRUE(container.read(presenceProvider).spaces.at(kLiveRemote).marquees.empty());
}

TEST_F(LivePresenceTest, AFloodOfPresenceRebuildsTheWatchingViewsOncePerFrameAtMost) {
  addTeamSpace();
  startConnected();
  int rebuilds = 0;
  const Subscription watching = container.listen(presenceProvider, [&](const PresenceState&) { ++rebuilds; });
  constexpr int kMessages = 5000;
  for (int i = 0; i < kMessages; ++i) {
    Json peers = Json::array();
    for (int client = 1; client <= 3; ++client) {
      // The message number is in both name and x, so the last message leaves client 3 as "Peer
      // 4999" at (4999, 3).
      peers.push_back({{"clientId", client}, {"userId", "u" + std::to_string(client)},
                       {"name", "Peer " + std::to_string(i)}, {"docId", "board"}, {"x", i}, {"y", client}});
    }
    fake().send({{"type", "presence"}, {"spaceId", kLiveRemote}, {"peers", peers}});
  }
  int frames = 0;
  ASSERT_TRUE(waitForShown([&](const PresenceState& state) {
    const auto space = state.spaces.find(kLiveRemote);
    return space != state.spaces.end() && space->second.peers.size() == 3 &&
           space->second.peers[2].name == "Peer " + std::to_string(kMessages - 1);
  }, &frames));
  // Not an equality: a frame may run without a rebuild, but two rebuilds in one frame would break
  // the bound.
  EXPECT_LE(rebuilds, frames) << "of " << kMessages << " messages";
  EXPECT_EQ(container.read(presenceProvider).spaces.at(kLiveRemote).peers[2].cursor,
            (PresencePoint{kMessages - 1, 3}));
}

TEST_F(LivePresenceTest, InThePersonalSpaceOnlyTheSectionIsToldAndOnlyWhenItChanges) {
  startConnected();
  // The opening frames must be in before they are cleared, or a late one would be counted with
  // those sent below.
  ASSERT_TRUE(fake().waitForFrames(2));
  fake().clearFrames();
  // The second, equal call adds no frame. The frame of the first names the area alone: docId goes
  // out as null and the item list empty.
  controller().setPresence("canvas", "personal-brainstorm", {"n1"}, PeerActivity::editing);
  controller().setPresence("canvas", "personal-brainstorm", {"n1"}, PeerActivity::editing);
  controller().sendCursor(PresencePoint{1, 2}, PresenceRect{0, 0, 5, 5});
  controller().sendMarquee(std::nullopt);
  controller().sendItemDraft(ItemDraft{.itemId = "n1"});
  controller().sendLinkDraft(std::nullopt);
  // The marker makes the second presence frame; anything sent by the four calls above would stand
  // between the two.
  markAndWait("marker");
  EXPECT_THAT(fake().types(), ElementsAre("presence", "presence"));
  // The raw text is compared, so the order of the keys counts as well.
  EXPECT_EQ(fake().frames()[0].text,
            R"({"type":"presence","spaceId":null,"area":"canvas","docId":null,"activeItemIds":[],"activity":null})");
  // The frames alone would not show a send that was merely put off, so no 40 ms timer may be
  // waiting either.
  EXPECT_FALSE(timers.isRunning(40ms));
}

TEST_F(LivePresenceTest, TheLineThatTheConnectionStandsFollowsTheHandshakeAndAServerCloseIsNoWarning) {
  const auto logLines = [&](const std::string& text) {
    const std::string log = testing::readFile(dataFolder.file("velmora.log"));
    std::size_t count = 0;
    for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++count;
    return count;
  };
  server.refuseLive(true);
  uiStateBox()->putValue(kSyncTokenKey, store::Value(std::string(kLiveSessionToken)));
  controller();
  // A refused opening leads to a 1 s timer, and nothing is tried again until the test fires it.
  ASSERT_TRUE(waitFor([&] { return live() && timers.isRunning(1s); })) << "the refused opening waits";
  EXPECT_EQ(logLines("Live-Verbindung steht"), 0u);

  server.refuseLive(false);
  ASSERT_TRUE(timers.fire(1s));
  ASSERT_TRUE(waitFor([&] { return live()->isSocketConnected(); }));
  ASSERT_TRUE(waitFor([&] { return logLines("Live-Verbindung steht") == 1; }));
  // The refusal may have logged warnings of its own, so the server's close is measured against
  // this count.
  const std::size_t warnings = logLines("Live-Verbindung gestört");

  fake().closeAll();
  ASSERT_TRUE(waitFor([&] { return !live()->hasSocket(); }));
  ASSERT_TRUE(timers.fire(2s));  // the back-off goes on from the refused opening
  ASSERT_TRUE(waitFor([&] { return live()->isSocketConnected(); }));
  ASSERT_TRUE(waitFor([&] { return logLines("Live-Verbindung steht") == 2; }));
  EXPECT_EQ(logLines("Live-Verbindung gestört"), warnings);
  EXPECT_EQ(logLines("The remote host closed the connection"), 0u);
}

TEST_F(LivePresenceTest, QuittingClosesTheConnectionWithACloseFrame) {
  startConnected();
  // The process ends without disposing its containers; the application's last signal is all
  // the controller hears.
  ASSERT_TRUE(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit"));
  // The connection is already gone when the signal returns; the close frame reaches the fake only
  // once the event loop runs again.
  EXPECT_EQ(live(), nullptr);
  ASSERT_TRUE(waitFor([&] { return !fake().closeCodes().empty(); }));
  EXPECT_THAT(fake().closeCodes(), ElementsAre(QWebSocketProtocol::CloseCodeNormal));
}

TEST_F(LivePresenceTest, SigningOutClosesTheConnectionForGood) {
  addTeamSpace();
  startConnected();
  controller().disconnect();
  EXPECT_EQ(live(), nullptr);
  ASSERT_TRUE(waitFor([&] { return fake().openConnectionCount() == 0; }));
  // With no timer left nothing can reconnect later, and the total of one connection shows that
  // nothing has done so yet.
  EXPECT_TRUE(timers.running().empty());
  EXPECT_EQ(fake().connectionCount(), 1);
}

}  // namespace
}  // namespace velmora
