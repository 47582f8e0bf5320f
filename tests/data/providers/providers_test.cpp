/*
 * Runs the state providers in a StateContainer on top of the boxes of a test profile. The tests
 * put records through the box accessors, read or change providers, and then compare the
 * container's answers with what the boxes hold. State lives in one container, while the boxes
 * belong to the open profile and are shared, so a second container stands for a restart of the
 * program. Changing the profile takes two steps in a fixed order: openProfileStorage swaps the
 * boxes, and raising the storage generation then makes the dependent providers read them again.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/model/settings/app_settings_notifier.h"
#include "app/model/canvas/mind_map_nodes_notifier.h"
#include "app/core/state_container.h"
#include "app/core/uuid_generator.h"
#include "app/data/profile/profile_storage.h"
#include "app/data/providers/core_providers.h"
#include "app/data/providers/derived_providers.h"
#include "app/data/providers/repository_providers.h"
#include "app/data/providers/selection_providers.h"
#include "app/data/providers/shell_state_providers.h"
#include "app/data/providers/spaces_notifier.h"
#include "app/data/records/board.h"
#include "app/data/records/brainstorm.h"
#include "app/data/repositories/box_accessors.h"
#include "app/data/repositories/settings_store.h"
#include "app/data/repositories/ui_state_keys.h"
#include "app/data/store/cask_error.h"
#include "app/platform/log_file.h"
#include "tests/data/repositories/profile_test.h"
#include "tests/data/repositories/test_records.h"

namespace velmora {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::idsOf;
using testing::ProfileTest;

// The creation time is a parameter because the order of the spaces list depends on it.
Space teamSpace(std::string id, std::int64_t createdAtMs) {
  return Space({.id = std::move(id),
                .name = "Team",
                .isPersonal = false,
                .createdAt = DateTime::fromMillisecondsSinceEpoch(createdAtMs),
                .members = {}});
}

// Reads the box of the open profile directly, past the providers, so nullopt means that nothing
// was stored under the key.
std::optional<std::string> storedText(std::string_view key) { return readText(*uiStateBox(), key); }

// It is the change of the number that matters: providers that depend on the generation are rebuilt
// when it differs from before.
void raiseGeneration(StateContainer& container) {
  container.notifier(storageGenerationProvider).update([](int generation) { return generation + 1; });
}

using ProvidersTest = ProfileTest;

TEST_F(ProvidersTest, SelectSpaceStoresAChangedIdOnlyAndAStartReadsItBack) {
  spacesBox().put(teamSpace("team", 1000));
  StateContainer container;
  // Nothing is stored yet, so this is the fallback answer.
  EXPECT_EQ(container.read(currentSpaceIdProvider), "personal");
  std::vector<std::string> heard;
  Subscription onActive = container.listen(activeSpaceProvider, [&](const std::optional<Space>& space) {
    heard.push_back(space ? space->id() : "none");
  });

  // Selecting the id that is already current neither writes the key nor tells a listener. The
  // fallback "personal" therefore stays unstored.
  container.notifier(currentSpaceIdProvider).selectSpace("personal");
  EXPECT_EQ(storedText(kCurrentSpaceIdKey), std::nullopt);
  EXPECT_TRUE(heard.empty());

  container.notifier(currentSpaceIdProvider).selectSpace("team");
  EXPECT_THAT(heard, ElementsAre("team"));
  EXPECT_EQ(storedText(kCurrentSpaceIdKey), "team");

  // A fresh container has none of the first one's state, so "team" can only come from the box.
  StateContainer restarted;
  EXPECT_EQ(restarted.read(currentSpaceIdProvider), "team");
  EXPECT_EQ(restarted.read(activeSpaceProvider)->id(), "team");
}

TEST_F(ProvidersTest, SpacesStartWithAPersonalSpaceAndTakeInRecordsWithoutOne) {
  // The log has to be open before the spaces are first read, because taking in the loose records
  // writes the line checked below.
  openLogFile(dataFolder.path());
  spacesBox().put(teamSpace("newer", 9000));
  spacesBox().put(teamSpace("older", 1000));
  // This board has no space, whereas the brainstorm below names one. Only the board may be
  // changed.
  boardsBox().put(testing::testBoard("loose-board"));
  const Brainstorm placed({.id = "placed",
                          .name = "B",
                          .description = std::nullopt,
                          .colorIndex = 0,
                          .createdAt = DateTime::now(),
                          .spaceId = std::string("older")});
  brainstormsBox().put(placed);

  StateContainer container;
  // The personal space comes first, the others follow by creation time: 1000 before 9000, although
  // "newer" was put first.
  EXPECT_THAT(idsOf(container.read(spacesProvider)), ElementsAre("personal", "older", "newer"));
  const Space& personal = container.read(spacesProvider).front();
  EXPECT_EQ(personal.name(), "Personal");
  EXPECT_TRUE(personal.isPersonal());
  ASSERT_EQ(personal.members().size(), 1u);
  EXPECT_EQ(personal.members()[0].role(), "owner");
  EXPECT_EQ(boardsBox().get("loose-board")->spaceId(), "personal");
  EXPECT_EQ(brainstormsBox().get("placed")->spaceId(), "older");
  // The count is 1 because only the loose board was taken in; the brainstorm that already had a
  // space is not counted.
  EXPECT_THAT(testing::readFile(*logFilePath()), HasSubstr("1 Einträge in den persönlichen Space übernommen"));

  // A later start finds the personal space and nothing to take in.
  StateContainer restarted;
  // An equal creation time shows that the stored personal space was found again and not replaced
  // by a new one.
  EXPECT_EQ(restarted.read(spacesProvider).front().createdAt(), personal.createdAt());
}

TEST_F(ProvidersTest, BeforeAnyProfileOpensTheSharedStateHasItsNoProfileAnswers) {
  // Closes the profile the fixture opened, so the boxes are missing for everything up to the
  // reopening at the end.
  closeProfileStorage();
  StateContainer container;

  EXPECT_EQ(container.read(currentSpaceIdProvider), "personal");
  // Without a box the selection is still kept in the container's memory.
  container.notifier(currentSpaceIdProvider).selectSpace("team");
  EXPECT_EQ(container.read(currentSpaceIdProvider), "team");
  // The spaces' first load fails on the missing box and leaves the list empty.
  EXPECT_TRUE(container.read(spacesProvider).empty());
  // The current id is "team", but the empty list has no such space. With no active space the role
  // falls back to owner, which in turn allows editing.
  EXPECT_EQ(container.read(activeSpaceProvider), std::nullopt);
  EXPECT_EQ(container.read(spaceRoleProvider), SpaceRole::owner);
  EXPECT_TRUE(container.read(canEditProvider));
  // These two have no answer for a missing profile and pass the store's error on to the reader.
  EXPECT_THROW(container.read(selectedBrainstormIdProvider), store::CaskError);
  EXPECT_THROW(container.read(nodesProvider), store::CaskError);

  openProfileStorage(kProfile);  // for TearDown
}

// Counts what each provider's listener heard.
class Heard {
 public:
  // Keeps a reference, so the container must outlive this object. The tests declare the container
  // first.
  explicit Heard(StateContainer& container) : container_(container) {}

  template <class P>
  void count(const P& provider, const std::string& name) {
    // The callback captures this, so an object that has begun counting must not be moved or
    // copied. The generic parameter lets one callback serve providers of different value types.
    subscriptions_.push_back(container_.listen(provider, [this, name](const auto&) { ++heard_[name]; }));
    // The entry exists even if the listener is never called. Without it a silent provider would be
    // missing from the counts, and the loops over them would pass it by.
    heard_[name] = 0;
  }
  const std::map<std::string, int>& counts() const { return heard_; }

 private:
  StateContainer& container_;
  std::vector<Subscription> subscriptions_;
  std::map<std::string, int> heard_;
};

TEST_F(ProvidersTest, RaisingTheGenerationRebuildsRepositoriesAndHoldersButNotTheSelections) {
  // The second profile: a node, a current space and settings of its own.
  openProfileStorage(kOtherProfile);
  nodesBox().put(testing::testNode("node-b"));
  SettingsStore().saveAppSettings(AppSettings().copyWith({.isDark = false}));
  uiStateBox()->putValue(store::Key(kCurrentSpaceIdKey), store::Value("space-b"));
  openProfileStorage(kProfile);
  nodesBox().put(testing::testNode("node-a"));

  StateContainer container;
  // Set while the first profile is open, so this id is stored in that profile's box. The last
  // lines of the test rely on it.
  container.notifier(selectedBrainstormIdProvider).set("brainstorm-a");
  container.notifier(selectedBoardIdProvider).set("board-a");
  container.notifier(openItemProvider).set(OpenItem{"boards", "task:t"});
  container.notifier(sidebarOpenProvider).set(true);
  container.notifier(sidebarAreaProvider).set(SidebarArea::weekplan);
  container.notifier(searchOpenRequestProvider).set(3);
  EXPECT_TRUE(container.read(appSettingsProvider).isDark());
  EXPECT_THAT(idsOf(container.read(nodesProvider)), ElementsAre("node-a"));

  // Listening begins after the values above are set, so the counts cover the profile change alone.
  Heard rebuilt(container);
  rebuilt.count(storeHandleProvider, "storeHandle");
  rebuilt.count(settingsStoreProvider, "settingsStore");
  rebuilt.count(currentSpaceIdProvider, "currentSpaceId");
  rebuilt.count(brainstormRepositoryProvider, "brainstormRepository");
  rebuilt.count(boardRepositoryProvider, "boardRepository");
  rebuilt.count(taskRepositoryProvider, "taskRepository");
  rebuilt.count(labelRepositoryProvider, "labelRepository");
  rebuilt.count(eventRepositoryProvider, "eventRepository");
  rebuilt.count(folderRepositoryProvider, "folderRepository");
  rebuilt.count(spaceRepositoryProvider, "spaceRepository");
  rebuilt.count(categoryRepositoryProvider, "categoryRepository");
  rebuilt.count(dailyStatsRepositoryProvider, "dailyStatsRepository");
  rebuilt.count(nodeRepositoryProvider, "nodeRepository");
  rebuilt.count(nodesProvider, "nodes");
  rebuilt.count(spacesProvider, "spaces");
  rebuilt.count(activeSpaceProvider, "activeSpace");
  rebuilt.count(appSettingsProvider, "appSettings");
  // These hold what the user has open or chosen, and the account, none of which may react to the
  // generation.
  Heard kept(container);
  kept.count(selectedBrainstormIdProvider, "selectedBrainstormId");
  kept.count(selectedBoardIdProvider, "selectedBoardId");
  kept.count(openItemProvider, "openItem");
  kept.count(sidebarOpenProvider, "sidebarOpen");
  kept.count(sidebarAreaProvider, "sidebarArea");
  kept.count(searchOpenRequestProvider, "searchOpenRequest");
  kept.count(accountStoreProvider, "accountStore");
  kept.count(currentAccountProvider, "currentAccount");

  // The boxes are swapped before the generation is raised. In the reverse order the providers
  // would rebuild from the old profile's boxes and keep its data.
  openProfileStorage(kOtherProfile);
  raiseGeneration(container);

  // Zero would mean a provider still serving the old profile, and two that a single raise rebuilt
  // it twice.
  for (const auto& [name, times] : rebuilt.counts()) EXPECT_EQ(times, 1) << name;
  for (const auto& [name, times] : kept.counts()) EXPECT_EQ(times, 0) << name;
  EXPECT_THAT(idsOf(container.read(nodesProvider)), ElementsAre("node-b"));
  EXPECT_EQ(container.read(currentSpaceIdProvider), "space-b");
  EXPECT_FALSE(container.read(appSettingsProvider).isDark());
  // The selection comes from memory: the second profile has not stored one.
  EXPECT_EQ(container.read(selectedBrainstormIdProvider), "brainstorm-a");
  EXPECT_EQ(container.read(selectedBoardIdProvider), "board-a");
  EXPECT_EQ(container.read(openItemProvider), (OpenItem{"boards", "task:t"}));
  EXPECT_TRUE(container.read(sidebarOpenProvider));
  EXPECT_EQ(container.read(sidebarAreaProvider), SidebarArea::weekplan);
  EXPECT_EQ(container.read(searchOpenRequestProvider), 3);

  // A selection made now goes to the profile that is open now; the first one's box is closed.
  container.notifier(selectedBrainstormIdProvider).set("brainstorm-b");
  EXPECT_EQ(storedText(kSelectedBrainstormIdKey), "brainstorm-b");
  // Going back shows that the first profile's stored selection was not overwritten by
  // "brainstorm-b".
  openProfileStorage(kProfile);
  EXPECT_EQ(storedText(kSelectedBrainstormIdKey), "brainstorm-a");
}

}  // namespace
}  // namespace velmora
