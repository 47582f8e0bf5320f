// The sync controller's session handling over a real temporary profile.
#include "app/sync/sync_controller.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "app/data/profile/profile_storage.h"
#include "app/data/repositories/box_accessors.h"
#include "app/data/repositories/ui_state_keys.h"
#include "app/data/store/box.h"
#include "app/sync/sync_providers.h"
#include "app/model/service/sync_server_client.h"
#include "tests/support/temp_data_folder.h"

namespace velmora {
namespace {

// Drives a sync controller held by a StateContainer and checks each step both in the state the
// provider exposes and in the open profile's ui-state box. Opening a profile takes two steps,
// opening its storage and raising the storage generation; after the raise the container hands out
// a new controller that reads its session from the box now open. Tests that change the box under a
// living controller call loadSyncSettings to make it read again. The put and stored helpers work
// on the open profile's box, so openProfile or openProfileStorage comes first.
constexpr const char* kService = "https://service.example";
// The fallback address is the service address with "/sync" appended, so this constant has to
// change together with kService.
constexpr const char* kDefaultSync = "https://service.example/sync";

class SyncControllerTest : public testing::TempDataFolderTest {
 protected:
  // The override is in place before a test first reads the sync provider, so the default address
  // comes from kService.
  SyncControllerTest() {
    container.override(serviceSettingsProvider, [](Ref&) { return ServiceSettings{.baseAddress = kService}; });
  }
  // A derived destructor runs before its members and base are destroyed, so the storage is closed
  // while the container and the temporary folder fixture still exist.
  ~SyncControllerTest() override { closeProfileStorage(); }

  // Opens the profile and raises the generation, as a sign-in does.
  void openProfile(const std::string& id) {
    // Storage opens before the generation rises, so whatever is rebuilt by the raise already finds
    // this profile's box.
    openProfileStorage(id);
    container.notifier(storageGenerationProvider).update([](int generation) { return generation + 1; });
  }
  // Writes to the box directly and bypasses the controller, whose state does not follow until it
  // loads again.
  static void put(std::string_view key, const std::string& text) { uiStateBox()->putValue(key, store::Value(text)); }
  static std::optional<std::string> stored(std::string_view key) { return readText(*uiStateBox(), key); }

  // Asks the container on each call, because an openProfile in between brings a new controller. Do
  // not keep the reference across one.
  SyncController& controller() { return container.notifier(syncControllerProvider); }
  const SyncState& state() { return container.read(syncControllerProvider); }

  StateContainer container;
};

TEST_F(SyncControllerTest, WithoutAnOpenProfileItIsOffAtTheDefaultAddressAndStoresNothing) {
  // Fields that are not named keep their defaults, so this one comparison also covers the phase,
  // the account and the token.
  EXPECT_EQ(state(), SyncState{.serverUrl = kDefaultSync});

  controller().adoptSession("ada@example.org", "Ada", "t-1");
  EXPECT_EQ(state().phase, SyncPhase::idle);
  EXPECT_EQ(state().token, "t-1");

  // The session taken before any profile opened is not in the profile that opens next.
  openProfile("p1");
  EXPECT_EQ(stored(kSyncTokenKey), std::nullopt);
  EXPECT_EQ(state().phase, SyncPhase::off);
  EXPECT_EQ(state().token, std::nullopt);
}

TEST_F(SyncControllerTest, TheStoredAddressIsKeptUnlessItIsMissingOrLoopback) {
  struct Case {
    std::optional<std::string> stored;
    std::string used;
  };
  // The loopback rows vary letter case, IPv6 brackets and port, so the rule has to judge the host
  // rather than compare whole addresses.
  const Case cases[] = {
      {std::nullopt, kDefaultSync},
      {"http://LOCALHOST:8080/sync", kDefaultSync},
      {"http://[::1]:9000", kDefaultSync},
      {"http://127.0.0.1:5000/sync", kDefaultSync},
      {"https://sync.team.example/sync", "https://sync.team.example/sync"},
      {"http://exa mple:port/", "http://exa mple:port/"},  // does not parse: stays as stored
  };
  openProfile("p1");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored.value_or("(none)"));
    if (c.stored) {
      put(kSyncServerUrlKey, *c.stored);
    } else {
      // Each load leaves an address in the box, so the key is deleted to make this row independent
      // of its place in the table.
      uiStateBox()->deleteKey(kSyncServerUrlKey);
    }
    controller().loadSyncSettings();
    EXPECT_EQ(state().serverUrl, c.used);
    // A replaced address is also written back: after the LOCALHOST row the box holds kDefaultSync.
    EXPECT_EQ(stored(kSyncServerUrlKey), c.used);
    EXPECT_EQ(state().phase, SyncPhase::off);
  }
}

TEST_F(SyncControllerTest, EachProfileOpenBuildsAControllerOnThatProfilesSession) {
  // Opens the storage without raising the generation, so the session is in the box before the
  // controller under test is built.
  openProfileStorage("p1");
  put(kSyncServerUrlKey, "https://sync.team.example");
  put(kSyncTokenKey, "t-1");
  put(kSyncAccountNameKey, "Ada");
  put(kSyncAccountEmailKey, "ada@example.org");
  openProfile("p1");
  controller().setPresence("boards", "b1");  // marks this generation's controller
  // No phase was put into the box; the controller arrives at idle from the stored session.
  EXPECT_EQ(state(), (SyncState{.phase = SyncPhase::idle,
                                .serverUrl = "https://sync.team.example",
                                .accountName = "Ada",
                                .accountEmail = "ada@example.org",
                                .token = "t-1"}));
  EXPECT_EQ(controller().newServerClient()->baseAddress(), "https://sync.team.example");
  EXPECT_TRUE(controller().newServerClient()->hasToken());

  openProfile("p2");
  // Presence is not among the stored keys, so an empty one shows a new controller and not just
  // reloaded settings.
  EXPECT_EQ(controller().ownPresence(), OwnPresence{});
  EXPECT_EQ(state(), SyncState{.serverUrl = kDefaultSync});
}

TEST_F(SyncControllerTest, AdoptAndDisconnectWriteAndDeleteTheSessionKeysOnly) {
  openProfile("p1");
  // An address other than the default lets the checks after disconnect tell a kept address from a
  // reset one.
  put(kSyncServerUrlKey, "https://sync.team.example");
  controller().loadSyncSettings();

  controller().adoptSession("ada@example.org", "Ada", "t-2");
  EXPECT_EQ(state().phase, SyncPhase::idle);
  EXPECT_EQ(stored(kSyncTokenKey), "t-2");
  EXPECT_EQ(stored(kSyncAccountNameKey), "Ada");
  EXPECT_EQ(stored(kSyncAccountEmailKey), "ada@example.org");

  controller().disconnect();
  EXPECT_EQ(state(), SyncState{.serverUrl = "https://sync.team.example"});
  EXPECT_EQ(stored(kSyncTokenKey), std::nullopt);
  EXPECT_EQ(stored(kSyncAccountNameKey), std::nullopt);
  EXPECT_EQ(stored(kSyncAccountEmailKey), std::nullopt);
  EXPECT_EQ(stored(kSyncServerUrlKey), "https://sync.team.example");
  // Looks at the raw file, because the lookups above would pass even if the deleted token's bytes
  // were still on disk.
  EXPECT_THAT(testing::readFile(profileFolderPath("p1") + "/ui_state.cask"), ::testing::Not(::testing::HasSubstr("t-2")))
      << "the box was compacted, so no earlier frame keeps the token";
}

TEST_F(SyncControllerTest, SetPresenceStoresAllFourWithEmptyDefaults) {
  controller().setPresence("boards", "task:t1", {"t1"}, PeerActivity::editing);
  EXPECT_EQ(controller().ownPresence(), (OwnPresence{"boards", "task:t1", {"t1"}, PeerActivity::editing}));
  // The second call leaves out the selection and the activity, so values left over from the first
  // would show up here.
  controller().setPresence("boards", "b1");
  EXPECT_EQ(controller().ownPresence(), (OwnPresence{"boards", "b1", {}, std::nullopt}));
}

}  // namespace
}  // namespace velmora
