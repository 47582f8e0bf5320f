// The sync controller's passes, debounce, watch loops and space refresh on a real temporary
// profile against the fake sync server.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QTest>
#include <filesystem>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/model/boards/task_list_notifier.h"
#include "app/model/canvas/mind_map_nodes_notifier.h"
#include "app/data/profile/profile_storage.h"
#include "app/data/providers/spaces_notifier.h"
#include "app/data/records/board.h"
#include "app/data/records/brainstorm.h"
#include "app/data/records/category.h"
#include "app/data/records/event.h"
#include "app/data/records/folder.h"
#include "app/data/records/mind_map_node.h"
#include "app/data/records/space.h"
#include "app/data/records/task.h"
#include "app/data/repositories/box_accessors.h"
#include "app/data/repositories/ui_state_keys.h"
#include "app/data/store/box.h"
#include "app/platform/log_file.h"
#include "app/sync/sync_controller.h"
#include "app/sync/sync_providers.h"
#include "app/model/weekplan/categories/categories_provider.h"
#include "app/model/weekplan/events/events_provider.h"
#include "tests/fakes/fake_sync_server.h"
#include "tests/support/temp_data_folder.h"
#include "tests/support/wait_for_task.h"

namespace velmora {
namespace {

using Json = nlohmann::ordered_json;
using testing::FakeSyncServer;
using testing::waitForTask;

// Lets the controller sync a temporary profile's boxes with a fake server in the same process and
// then compares the two ends. A test puts records into the boxes or into the fake's remote space,
// starts a session, and lets the debounce, the open watch or a direct syncNow() carry the changes
// across. What the first pass is to find must be stored before startAndSettle(). Later local edits
// go through the notifiers, later remote ones through the fake's upsert().
constexpr const char* kPassesToken = "secret-token-4711";
constexpr const char* kTeam = "team";
constexpr const char* kRemote = "r-1";
constexpr const char* kCreated = "2026-01-02T10:00:00.000";

// Names the local space id, not the remote one. Its single column "c1" is the one that
// passTaskJson() puts its tasks in.
Json passBoardJson(const std::string& id) {
  return {{"id", id}, {"name", "Board " + id}, {"columns", Json::array({{{"id", "c1"}, {"name", "todo"}, {"order", 0}}})},
          {"createdAt", kCreated}, {"spaceId", kTeam}};
}
// A task carries no space id: it belongs to the team only through board "b1", so a test with tasks
// also needs that board.
Json passTaskJson(const std::string& id, const std::string& title = "Task") {
  return {{"id", id}, {"title", title}, {"boardId", "b1"}, {"columnId", "c1"}, {"createdAt", kCreated}};
}

class SyncPassesTest : public testing::TempDataFolderTest {
 protected:
  SyncPassesTest() {
    openLogFile(dataFolder.path());
    // The hold has to stay below the 1500 ms watch limit, or a quiet watch would run into the
    // client's time limit before the fake answers it.
    server.watchHold = std::chrono::milliseconds(300);
    container.override(serviceSettingsProvider, [this](Ref&) {
      // The periodic timer is far beyond the 5 s of a wait, so a pass seen in a test comes from
      // the start, an edit, a watch or a direct call. The debounce is short enough to run out
      // within a wait, yet long enough to gather several edits.
      return ServiceSettings{.baseAddress = server.address(),
                             .syncLimits = {.request = std::chrono::milliseconds(1500),
                                            .watch = std::chrono::milliseconds(1500)},
                             .syncIntervals = {.periodic = std::chrono::minutes(10),
                                               .debounce = std::chrono::milliseconds(120),
                                               .watchRetry = std::chrono::milliseconds(30)}};
    });
    openProfileStorage("p1");
  }
  ~SyncPassesTest() override {
    // Passes and watch loops work on the boxes, so the controller is stopped before the profile
    // closes.
    container.notifier(syncControllerProvider).dispose();
    closeProfileStorage();
  }

  // A team space that the fake lists, made current, and a stored session.
  void addTeamSpace() {
    // The remoteId must equal the id of the fake's space, or a pass would find "team" missing from
    // the server's list.
    spacesBox().put(Space({.id = kTeam, .name = "Team", .isPersonal = false, .colorIndex = 1,
                           .createdAt = DateTime::now(), .members = {}, .remoteId = std::string(kRemote)}));
    uiStateBox()->putValue(kCurrentSpaceIdKey, store::Value(std::string(kTeam)));
    server.space(kRemote);
  }
  // Raises the generation with a session in ui_state, as a start after sign-in does.
  void start() {
    // The token goes in before the generation rises, so that whatever reacts to the new generation
    // finds a session.
    uiStateBox()->putValue(kSyncTokenKey, store::Value(std::string(kPassesToken)));
    container.notifier(storageGenerationProvider).update([](int generation) { return generation + 1; });
    // Reading the notifier builds the controller if nothing has asked for it yet.
    controller();
  }
  // One pass, run to its end.
  void runPass() { waitForTask(passToEnd(controller())); }
  // Wraps syncNow() in a task with a bool result, the form that waitForTask() is given here. The
  // controller is held by reference and has to outlive the suspended task.
  static QCoro::Task<bool> passToEnd(SyncController& sync) {
    co_await sync.syncNow();
    co_return true;
  }
  static QCoro::Task<bool> refreshToEnd(SyncController& sync) {
    co_await sync.refreshSpaces();
    co_return true;
  }
  SyncController& controller() { return container.notifier(syncControllerProvider); }
  const SyncState& state() { return container.read(syncControllerProvider); }
  bool waitFor(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 5000); }
  // Waits for the first pass and the watch loop it starts.
  void startAndSettle() {
    start();
    // Both conditions are needed: the first pass being over does not by itself say that a watch is
    // open to hear the server's next change.
    ASSERT_TRUE(waitFor([&] { return state().lastSyncAt.has_value() && controller().isWatching(kTeam); }));
  }
  // Pushes without tasks are passed over, such as the one with which the first pass sends a board.
  std::vector<Json> taskPushes() {
    std::vector<Json> found;
    for (const Json& push : server.space(kRemote).pushes()) {
      if (push["upserts"].contains("tasks")) found.push_back(push);
    }
    return found;
  }
  std::string log() const { return testing::readFile(dataFolder.file("velmora.log")); }

  FakeSyncServer server;
  StateContainer container;
};

TEST_F(SyncPassesTest, ASessionWithoutTeamSpacesIsIdleWithATimerAndSendsNothing) {
  start();
  // Even a full pass run on purpose sends no request here, not so much as one for the list of
  // spaces.
  runPass();
  EXPECT_EQ(state().phase, SyncPhase::idle);
  EXPECT_TRUE(controller().hasPeriodicTimer());
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(SyncPassesTest, ABurstOfEditsGivesOnePassThatCarriesThemAll) {
  addTeamSpace();
  boardsBox().put(boardFromJson(passBoardJson("b1")));
  startAndSettle();
  // The board is on the server before the edits begin, so the push counted below holds the tasks
  // alone.
  ASSERT_EQ(server.space(kRemote).ids("boards"), std::vector<std::string>{"b1"});

  // The loop never returns to the event loop, so the debounce timer cannot fire between two edits
  // and all ten fall into one window.
  for (int i = 0; i < 10; ++i) {
    ASSERT_TRUE(container.notifier(tasksProvider).createTask("b1", "c1", "Edit " + std::to_string(i)));
  }
  ASSERT_TRUE(waitFor([&] { return server.space(kRemote).ids("tasks").size() == 10; }));
  // A pass per edit would have sent the first edits before the last one was made.
  ASSERT_EQ(taskPushes().size(), 1u);
  // One push is not enough by itself: it must also hold all ten tasks, not just the last.
  EXPECT_EQ(taskPushes()[0]["upserts"]["tasks"].size(), 10u);
}

TEST_F(SyncPassesTest, AnEditInTheDebounceWindowSurvivesAWatchAnswerAboutOtherRecords) {
  addTeamSpace();
  boardsBox().put(boardFromJson(passBoardJson("b1")));
  startAndSettle();

  // This edit opens the 120 ms window. The two server changes that follow answer the open watch
  // while the edit is still unsent.
  ASSERT_TRUE(container.notifier(tasksProvider).createTask("b1", "c1", "Mine"));
  server.space(kRemote).upsert("tasks", passTaskJson("theirs-1", "Theirs"));
  server.space(kRemote).upsert("boards", passBoardJson("b-theirs"));

  ASSERT_TRUE(waitFor([&] { return server.space(kRemote).ids("tasks").size() == 2; }));
  // Titles are compared as a set, as the order in which the two tasks reach the server does not
  // matter.
  std::set<std::string> titles;
  for (const std::string& id : server.space(kRemote).ids("tasks")) {
    titles.insert(server.space(kRemote).record("tasks", id)->at("title").get<std::string>());
  }
  EXPECT_EQ(titles, (std::set<std::string>{"Mine", "Theirs"}));
  // The server's side is settled above; this checks that the other member's records have reached
  // the boxes too.
  ASSERT_TRUE(waitFor([&] { return boardsBox().get("b-theirs").has_value(); }));
  EXPECT_TRUE(tasksBox().get("theirs-1").has_value());
}

TEST_F(SyncPassesTest, AfterDropsDelaysErrorsAndReorderingTheServerAndTheBoxesAgree) {
  addTeamSpace();
  boardsBox().put(boardFromJson(passBoardJson("b1")));
  startAndSettle();
  testing::FakeRemoteSpace& remote = server.space(kRemote);

  const char* routes[] = {"push", "pull", "watch"};
  for (int round = 0; round < 4; ++round) {
    // The faults of the last round are cleared on all routes first, so each round has exactly one.
    for (const char* route : routes) server.spaceFaults(route) = {};
    // With three routes and four rounds, the push is dropped in round 0, the pull delayed in round
    // 1, the watch answered with 500 in round 2, and round 3 comes back to the push (3 % 3 = 0)
    // and holds it.
    FakeSyncServer::SpaceRouteFaults& faults = server.spaceFaults(routes[round % 3]);
    if (round == 0) faults.drop = true;
    if (round == 1) faults.delay = std::chrono::milliseconds(200);
    if (round == 2) faults.status = 500;
    if (round == 3) faults.held = true;
    container.notifier(tasksProvider).createTask("b1", "c1", "Local " + std::to_string(round));
    remote.upsert("tasks", passTaskJson("remote-" + std::to_string(round)));
    // The pass is not awaited: a QCoro task starts at once and runs on when its handle is dropped,
    // so the test can act while requests are on their way.
    static_cast<void>(controller().syncNow());
    if (round == 3) {
      // Releasing before a request has arrived would release nothing, so the test waits for one
      // first. The newest goes first to turn the order of the answers round.
      ASSERT_TRUE(waitFor([&] { return server.heldSpaceRequestCount() > 0; }));
      server.releaseHeldSpaceRequests(/*newestFirst=*/true);
    }
    // Only the end of the pass is asked for, as a round with a fault may well end in an error.
    ASSERT_TRUE(waitFor([&] { return state().phase != SyncPhase::syncing; }));
  }
  for (const char* route : routes) server.spaceFaults(route) = {};
  // Round 3 leaves its hold on until the line above, so requests that came in after its release
  // are let go here.
  server.releaseHeldSpaceRequests();
  ASSERT_TRUE(waitFor([&] { return state().phase != SyncPhase::syncing; }));
  // One pass without faults has to make up for all that the rounds lost.
  runPass();

  std::set<std::string> local;
  for (const Task& task : tasksBox().values()) local.insert(task.id());
  const std::vector<std::string> remoteIds = remote.ids("tasks");
  EXPECT_EQ(local, std::set<std::string>(remoteIds.begin(), remoteIds.end()));
  // Equal sets would also come about if both sides had lost the same record, so the number is
  // checked as well.
  EXPECT_EQ(local.size(), 8u);  // four local edits, four remote ones
  EXPECT_EQ(state().phase, SyncPhase::idle);
}

// The records hang on the space in two ways: board, brainstorm, folder and event "e1" name it
// themselves, while the task belongs to it through "b1" and the node through "s1". Event "e-own"
// lies in the personal space and is the one that must stay.
TEST_F(SyncPassesTest, ASpaceTheServerNoLongerListsGoesWithAllItsRecordsAndItsWatchLoop) {
  addTeamSpace();
  boardsBox().put(boardFromJson(passBoardJson("b1")));
  tasksBox().put(taskFromJson(passTaskJson("t1")));
  brainstormsBox().put(brainstormFromJson({{"id", "s1"}, {"name", "Idea"}, {"createdAt", kCreated}, {"spaceId", kTeam}}));
  nodesBox().put(nodeFromJson({{"id", "n1"}, {"label", "Node"}, {"x", 1}, {"y", 2}, {"mindmapId", "s1"}}));
  foldersBox().put(folderFromJson({{"id", "f1"}, {"name", "F"}, {"createdAt", kCreated}, {"spaceId", kTeam}}));
  eventsBox().put(eventFromJson({{"id", "e1"}, {"title", "E"}, {"startDate", "2026-01-05T00:00:00.000"},
                                 {"endDate", "2026-01-05T00:00:00.000"}, {"spaceId", kTeam}}));
  eventsBox().put(eventFromJson({{"id", "e-own"}, {"title", "E"}, {"startDate", "2026-01-05T00:00:00.000"},
                                 {"endDate", "2026-01-05T00:00:00.000"}, {"spaceId", "personal"}}));
  startAndSettle();

  // An answer without a list is a failure, never an empty list.
  server.on("GET", "/sync/spaces").body = R"({"other":[]})";
  runPass();
  // The pass ends as an error and removes nothing; the same pass with a real but empty list below
  // removes the space.
  EXPECT_EQ(state().phase, SyncPhase::error);
  EXPECT_TRUE(boardsBox().get("b1").has_value());

  server.on("GET", "/sync/spaces").body = R"({"spaces":[]})";
  runPass();
  EXPECT_EQ(spacesBox().get(kTeam), std::nullopt);
  EXPECT_TRUE(boardsBox().values().empty());
  EXPECT_TRUE(tasksBox().values().empty());
  EXPECT_TRUE(brainstormsBox().values().empty());
  EXPECT_TRUE(nodesBox().values().empty());
  EXPECT_TRUE(foldersBox().values().empty());
  ASSERT_EQ(eventsBox().values().size(), 1u);
  EXPECT_EQ(eventsBox().values()[0].id(), "e-own");
  // The removed space was the current one, so the choice falls back to the personal space.
  EXPECT_EQ(container.read(currentSpaceIdProvider), "personal");
  EXPECT_EQ(container.read(removedFromSpaceProvider), "Team");
  EXPECT_THAT(log(), ::testing::HasSubstr("Aus Space entfernt: Team"));

  // The watch that was open is answered by the next change; it brings nothing back.
  server.space(kRemote).upsert("boards", passBoardJson("b-late"));
  // A loop ends only after its open request is answered, which is why the upsert above is needed
  // before this wait.
  ASSERT_TRUE(waitFor([&] { return !controller().isWatching(kTeam); }));
  // Asking for the loops again must start none for a space that is no longer in the box.
  controller().startWatchLoops();
  EXPECT_FALSE(controller().isWatching(kTeam));
  EXPECT_TRUE(boardsBox().values().empty());
}

TEST_F(SyncPassesTest, ARejectedWatchSignsTheSessionOutWithoutLeakingTheToken) {
  addTeamSpace();
  startAndSettle();
  // The ui_state file holds the token: only its owner may read it.
  int uiStateFiles = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dataFolder.path())) {
    if (entry.path().filename().string().find("ui_state") == std::string::npos) continue;
    // The mask keeps the nine permission bits, and the result must be exactly read and write for
    // the owner (0600).
    EXPECT_EQ(entry.status().permissions() & std::filesystem::perms::all, std::filesystem::perms::owner_read |
                                                                              std::filesystem::perms::owner_write)
        << entry.path();
    ++uiStateFiles;
  }
  // Without this count the loop would also pass if no file name matched.
  EXPECT_GT(uiStateFiles, 0);

  server.on("GET", std::string("/sync/spaces/") + kRemote + "/watch") = {.status = 401,
                                                                         .body = R"({"error":"Session expired"})"};
  // The open watch was accepted before the 401 was set. This change ends it, and the loop's next
  // request is the one that is refused.
  server.space(kRemote).upsert("boards", passBoardJson("b2"));  // ends the open watch
  ASSERT_TRUE(waitFor([&] { return container.read(sessionEndedProvider); }));
  EXPECT_EQ(state().phase, SyncPhase::off);
  // The token has to go from three places: the state here, the box just below, and the bytes of
  // the box file at the end.
  EXPECT_EQ(state().token, std::nullopt);
  EXPECT_FALSE(controller().hasPeriodicTimer());
  EXPECT_EQ(readText(*uiStateBox(), kSyncTokenKey), std::nullopt);
  ASSERT_TRUE(waitFor([&] { return !controller().isWatching(kTeam); }));
  EXPECT_THAT(log(), ::testing::HasSubstr("Sitzung vom Server abgelehnt"));
  EXPECT_THAT(log(), ::testing::Not(::testing::HasSubstr(kPassesToken)));
  // The box answers only for its present values, so the raw file is read as well: an old value
  // could still stand in it after its key is gone.
  EXPECT_THAT(testing::readFile(profileFolderPath("p1") + "/ui_state.cask"),
              ::testing::Not(::testing::HasSubstr(kPassesToken)))
      << "the file itself no longer holds the token";
}

TEST_F(SyncPassesTest, ACardDeletedThroughItsHolderIsDeletedForEveryMember) {
  addTeamSpace();
  boardsBox().put(boardFromJson(passBoardJson("b1")));
  tasksBox().put(taskFromJson(passTaskJson("t1")));
  tasksBox().put(taskFromJson(passTaskJson("t2")));
  startAndSettle();
  ASSERT_EQ(server.space(kRemote).ids("tasks").size(), 2u);

  // The card is deleted through the notifier, as the app does it, and not straight in the box.
  container.notifier(tasksProvider).deleteTask("t1");

  // The whole list is compared, so "t2" must stay; an empty server would not pass.
  ASSERT_TRUE(waitFor([&] { return server.space(kRemote).ids("tasks") == std::vector<std::string>{"t2"}; }));
  // The deletion is noted under this key in ui_state until the server has it; a note left behind
  // would mean that it is still waiting to be sent.
  EXPECT_TRUE(waitFor([&] { return !readText(*uiStateBox(), syncDeletedKey(kTeam)); }));
}

TEST_F(SyncPassesTest, ASpaceListAskedForBeforeAJoinKeepsTheSpaceJustJoined) {
  addTeamSpace();
  startAndSettle();
  server.spaceFaults("spaces").held = true;
  // The task runs at once up to its first wait, so the request goes out here although nothing
  // awaits it yet.
  QCoro::Task<bool> refresh = refreshToEnd(controller());
  // The request must have reached the server before the join below, or the list would no longer be
  // the older one.
  ASSERT_TRUE(waitFor([&] { return server.heldSpaceRequestCount() == 1; }));
  // Joined while the list was on its way: the server's older list cannot know it.
  spacesBox().put(Space({.id = "joined", .name = "Joined", .isPersonal = false, .colorIndex = 1,
                         .createdAt = DateTime::now(), .members = {}, .remoteId = std::string("r-joined")}));
  // The space was put straight into the box, so the notifier has to be told to read it again.
  container.notifier(spacesProvider).reloadSpaces();
  // The hold is lifted before the release, as the second refresh would otherwise be held too.
  server.spaceFaults("spaces").held = false;
  server.releaseHeldSpaceRequests();
  waitForTask(std::move(refresh));
  EXPECT_TRUE(spacesBox().get("joined"));

  // The fake never had "r-joined". This list is asked for when the space is already known, so its
  // absence now counts as a removal.
  waitForTask(refreshToEnd(controller()));
  EXPECT_FALSE(spacesBox().get("joined")) << "a list asked for after the join does remove it";
}

TEST_F(SyncPassesTest, MembersAreRewrittenOnlyWhenOrderIdsOrRolesChange) {
  const auto member = [](std::string id, std::string name, std::string role) {
    return Json{{"userId", id}, {"name", name}, {"email", id + "@example.org"}, {"role", role}};
  };
  struct Case {
    const char* what;
    Json server;
    std::vector<std::string> storedNames;
  };
  // The cases build on each other and must keep their order. "names only" changes neither ids,
  // order nor roles, so the stored "Ada" and "Bo" stay although the server says "Ada L." and "Bo
  // B."; "swapped" changes the order and is written.
  const Case cases[] = {
      {"first list", Json::array({member("u1", "Ada", "owner"), member("u2", "Bo", "editor")}), {"Ada", "Bo"}},
      {"names only", Json::array({member("u1", "Ada L.", "owner"), member("u2", "Bo B.", "editor")}), {"Ada", "Bo"}},
      {"swapped", Json::array({member("u2", "Bo", "editor"), member("u1", "Ada", "owner")}), {"Bo", "Ada"}},
      {"role", Json::array({member("u2", "Bo", "viewer"), member("u1", "Ada", "owner")}), {"Bo", "Ada"}},
  };
  addTeamSpace();
  startAndSettle();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Replaces the whole member list that the fake reports; the pass that follows is what reads
    // it.
    server.space(kRemote).info["members"] = c.server;
    runPass();
    std::vector<std::string> names;
    const std::optional<Space> team = spacesBox().get(kTeam);
    for (const SpaceMember& stored : team->members()) names.push_back(stored.name());
    EXPECT_EQ(names, c.storedNames);
  }
  // The last case has the same names as the one before, so only the role shows that the list was
  // written again: u2 went from editor to viewer.
  EXPECT_EQ(spacesBox().get(kTeam)->members()[0].role(), "viewer");
}

TEST_F(SyncPassesTest, WithASessionEventsKeepCategoriesThatTheFirstPassBringsBack) {
  addTeamSpace();
  // The event names "c-team" before the box has any such category; only the server has it, and the
  // first pass brings it.
  eventsBox().put(eventFromJson({{"id", "e1"}, {"title", "E"}, {"startDate", "2026-01-05T00:00:00.000"},
                                 {"endDate", "2026-01-05T00:00:00.000"}, {"spaceId", kTeam},
                                 {"category", "c-team"}, {"colorIndex", 4}}));
  server.space(kRemote).upsert("categories", {{"id", "c-team"}, {"name", "Team work"}, {"colorIndex", 4}});
  startAndSettle();
  ASSERT_TRUE(waitFor([&] { return categoriesBox().get("c-team").has_value(); }));
  EXPECT_EQ(eventsBox().get("e1")->category(), "c-team");
  // The event must not have been sent without its category in between, even if the box is right by
  // now. A missing key reads as "" and fails the check too.
  for (const Json& push : server.space(kRemote).pushes()) {
    if (!push["upserts"].contains("events")) continue;
    for (const Json& event : push["upserts"]["events"]) EXPECT_EQ(event.value("category", ""), "c-team");
  }

  // A category that nobody has is still cleared, once the pass is done.
  eventsBox().put(eventsBox().get("e1")->copyWith({.category = std::string("c-gone")}));
  // Raising the generation runs the start again, now with an event whose category neither the box
  // nor the server has.
  container.notifier(storageGenerationProvider).update([](int generation) { return generation + 1; });
  controller();
  ASSERT_TRUE(waitFor([&] { return eventsBox().get("e1")->category().empty(); }));
}

// A teammate's change of one record reaches the long list holders as that record alone: each
// list then equals what its box holds for the space, and its change notice names the record.
TEST_F(SyncPassesTest, ARecordFromTheServerIsBroughtIntoItsHolderAlone) {
  addTeamSpace();
  boardsBox().put(boardFromJson(passBoardJson("b1")));
  tasksBox().put(taskFromJson(passTaskJson("t1")));
  brainstormsBox().put(brainstormFromJson({{"id", "s1"}, {"name", "Idea"}, {"createdAt", kCreated}, {"spaceId", kTeam}}));
  nodesBox().put(nodeFromJson({{"id", "n1"}, {"label", "Node"}, {"x", 1}, {"y", 2}, {"mindmapId", "s1"}}));
  const auto eventJson = [](const std::string& id, const std::string& title) {
    return Json{{"id", id}, {"title", title}, {"startDate", "2026-01-05T00:00:00.000"},
                {"endDate", "2026-01-05T00:00:00.000"}, {"spaceId", kTeam}};
  };
  eventsBox().put(eventFromJson(eventJson("e1", "E")));
  Json own = eventJson("e-own", "E");
  // This event stays in the box but is outside the current team space, so the events list is
  // compared with fixed ids and not with the whole box.
  own["spaceId"] = "personal";
  eventsBox().put(eventFromJson(own));
  startAndSettle();
  const auto idsOf = [](const auto& list) {
    std::vector<std::string> ids;
    for (const auto& record : list) ids.push_back(record.id());
    return ids;
  };
  // The notifiers are taken after the first pass, so the changes it made are over before a
  // revision is read.
  TaskListNotifier& tasks = container.notifier(tasksProvider);
  EventsNotifier& events = container.notifier(eventsProvider);
  MindMapNodesNotifier& nodes = container.notifier(nodesProvider);
  // Each case takes the list's revision before the change and later asks which ids changed since
  // then; listEqualsBox tells when the record has arrived.
  struct Case {
    const char* entity;
    Json record;
    std::function<std::uint64_t()> revision;
    std::function<std::optional<std::vector<std::string>>(std::uint64_t)> named;
    std::function<bool()> listEqualsBox;
  };
  // The new ids "t0", "e0" and "n0" sort before those already there, so the record must appear at
  // the front of its list and not merely be added at the end.
  const std::vector<Case> cases = {
      {"tasks", passTaskJson("t0", "Theirs"), [&] { return tasks.revision(); },
       [&](std::uint64_t since) { return tasks.changedIdsSince(since); },
       [&] { return idsOf(tasks.state()) == idsOf(tasksBox().values()) && tasks.state()[0].title() == "Theirs"; }},
      {"events", eventJson("e0", "Theirs"), [&] { return events.revision(); },
       [&](std::uint64_t since) { return events.changedIdsSince(since); },
       [&] { return idsOf(events.state()) == std::vector<std::string>{"e0", "e1"}; }},
      {"nodes",
       {{"id", "n0"}, {"label", "Theirs"}, {"x", 3}, {"y", 4}, {"mindmapId", "s1"}},
       [&] { return nodes.revision(); }, [&](std::uint64_t since) { return nodes.changedIdsSince(since); },
       [&] { return idsOf(nodes.state()) == idsOf(nodesBox().values()) && nodes.state()[0].label() == "Theirs"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entity);
    // Read before the upsert, as a revision taken later could already include the change.
    const std::uint64_t before = c.revision();
    server.space(kRemote).upsert(c.entity, c.record);
    ASSERT_TRUE(waitFor([&] { return c.listEqualsBox(); }));
    const std::optional<std::vector<std::string>> named = c.named(before);
    // An empty optional would mean that the notifier cannot name what changed, and that fails
    // here.
    ASSERT_TRUE(named);
    // Exactly one id: a list that was read anew as a whole and reported all its records would not
    // pass.
    EXPECT_THAT(*named, ::testing::ElementsAre(c.record["id"].get<std::string>()));
  }
}

}  // namespace
}  // namespace velmora
