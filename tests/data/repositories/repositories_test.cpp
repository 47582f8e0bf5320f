/*
 * Runs the repositories and the settings store against a real profile in a temporary folder, with
 * no mock in between. A test saves records through a repository, then checks what comes back
 * through the repository, the box itself or the frames in the box file. The tests cover sorting,
 * day keys, deletion of node trees, old column names and settings. The last two close the profile
 * in the middle to see what still works without one, and open it again before they end so that the
 * fixture can close it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "app/core/uuid_generator.h"
#include "app/data/records/app_settings.h"
#include "app/data/repositories/board_repository.h"
#include "app/data/repositories/box_accessors.h"
#include "app/data/repositories/brainstorm_repository.h"
#include "app/data/repositories/daily_stats_repository.h"
#include "app/data/repositories/folder_repository.h"
#include "app/data/repositories/mind_map_node_repository.h"
#include "app/data/repositories/settings_store.h"
#include "app/data/repositories/task_repository.h"
#include "app/data/store/cask_error.h"
#include "tests/data/repositories/profile_test.h"
#include "tests/data/repositories/test_records.h"
#include "tests/support/scoped_environment.h"

namespace velmora {
namespace {

using ::testing::ElementsAre;
using testing::idsOf;
using testing::ProfileTest;
using testing::testNode;

// Makes a new repository on each call. The records live in the profile's boxes, not in the object,
// so a record saved through one instance is found through the next.
template <class Repository>
Repository repository() {
  return Repository(StoreHandle{}, sharedUuidGenerator());
}

// Sorting depends on order and createdAt, so those are parameters next to the id, and the other
// fields are fixed.
Brainstorm brainstorm(std::string id, double order, std::int64_t createdAtMs) {
  return Brainstorm({.id = std::move(id),
                     .name = "B",
                     .description = std::nullopt,
                     .colorIndex = 0,
                     .createdAt = DateTime::fromMillisecondsSinceEpoch(createdAtMs),
                     .order = order});
}

// The parameters are what tasksInColumn filters and sorts by. createdAt is the current time, so
// tests must not rely on its value.
Task task(std::string id, std::string boardId, std::string columnId, std::int64_t order) {
  return Task({.id = std::move(id),
               .title = "T",
               .description = std::nullopt,
               .boardId = std::move(boardId),
               .columnId = std::move(columnId),
               .priority = "medium",
               .deadline = std::nullopt,
               .createdAt = DateTime::now(),
               .tags = {},
               .subtasks = {},
               .order = order});
}

using RepositoriesTest = ProfileTest;

// Local time in another zone for one scope.
class ScopedZone {
 public:
  // The variable has to be set before tzset, which is what makes the C library take over the new
  // zone.
  explicit ScopedZone(const std::string& zone) {
    environment_.set("TZ", zone);
    ::tzset();
  }

 private:
  // Declared first so it runs last: the C library rereads TZ once the old value is back.
  struct ReloadZone {
    ~ReloadZone() { ::tzset(); }
  } reloadZone_;
  testing::ScopedEnvironment environment_;
};

TEST_F(RepositoriesTest, BrainstormsSortByOrderThenNewestFirstInATotalOrderOfReals) {
  // NaN compares false with every number, so a sort by plain < would have no consistent place for
  // it. The repository puts it after infinity, and two NaN orders count as equal, so their dates
  // decide.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // The -0.0 entry shows that zeros are told apart by sign: it dates from 500 and the 0.0 entries
  // from 1000, so if the zeros were equal, newest first would put c-zero ahead of it. The two
  // entries with order 1.0 do fall back to the date, and 5000 comes before 1000.
  const auto repo = repository<BrainstormRepository>();
  // Keys in another order than the expected one, so the box order cannot pass for the sort.
  for (const Brainstorm& b : {brainstorm("a-nan-old", nan, 1000), brainstorm("b-one-old", 1.0, 1000),
                              brainstorm("c-zero", 0.0, 1000), brainstorm("d-inf", inf, 1000),
                              brainstorm("e-one-new", 1.0, 5000), brainstorm("f-minus-zero", -0.0, 500),
                              brainstorm("g-nan-new", nan, 5000), brainstorm("h-minus-one", -1.0, 1000),
                              brainstorm("i-zero-same", 0.0, 1000)}) {
    repo.saveBrainstorm(b);
  }

  // Equal order and createdAt keep the box order (c before i).
  EXPECT_THAT(idsOf(repo.sortedBrainstorms()),
              ElementsAre("h-minus-one", "f-minus-zero", "c-zero", "i-zero-same", "e-one-new",
                          "b-one-old", "d-inf", "g-nan-new", "a-nan-old"));
}

TEST_F(RepositoriesTest, StatsDayKeyUsesTheDateOwnFieldsAndOneRecordIsMadePerDay) {
  // A zone ahead of UTC, so that a UTC evening is already the next local day.
  const ScopedZone zone("Europe/Berlin");

  struct Case {
    DateTime date;
    const char* key;
  };
  for (const Case& c : {Case{DateTime::local({.year = 2025, .month = 3, .day = 5}), "2025-3-5"},
                        Case{DateTime::local({.year = 2025, .month = 11, .day = 9, .hour = 23, .minute = 30}), "2025-11-9"},
                        Case{DateTime::utc({.year = 2025, .month = 11, .day = 9, .hour = 23, .minute = 30}), "2025-11-9"},
                        Case{DateTime::local({.year = 2026, .month = 12, .day = 31}), "2026-12-31"}}) {
    // Month and day have no leading zeros, so these keys do not sort by date as text. The UTC case
    // is 00:30 on 10 November in Berlin, yet its key says the 9th: the key is taken from the
    // value's own fields without a change of zone.
    EXPECT_EQ(DailyStatsRepository::statsDayKey(c.date), c.key) << c.date.toIsoString();
  }

  const auto repo = repository<DailyStatsRepository>();
  const DailyStats morning =
      repo.getOrCreateDailyStats(DateTime::local({.year = 2025, .month = 11, .day = 9, .hour = 8}));
  // The second call of the day must find the record of the first instead of making another, hence
  // the same id and a single value in the box.
  const DailyStats evening =
      repo.getOrCreateDailyStats(DateTime::local({.year = 2025, .month = 11, .day = 9, .hour = 23, .minute = 30}));
  EXPECT_EQ(evening.id(), morning.id());
  EXPECT_EQ(statsBox().values().size(), 1u);
  // The record holds the start of the day, not the time of the call: 08:00 went in and midnight
  // comes out.
  EXPECT_EQ(morning.date(), DateTime::local({.year = 2025, .month = 11, .day = 9}));
  EXPECT_EQ(morning.tasksCompleted(), 0);
  // A plain lookup gives nothing for a day without a record, unlike getOrCreateDailyStats.
  EXPECT_EQ(repo.statsOfDay(DateTime::local({.year = 2025, .month = 11, .day = 10})), std::nullopt);
}

TEST_F(RepositoriesTest, DeleteNodeTreeDeletesDescendantsDeepestFirstAndLeavesSiblings) {
  const auto repo = repository<MindMapNodeRepository>();
  //  root ─┬─ a ─┬─ a1 ── a1x
  //        │     └─ a2
  //        └─ b
  for (const MindMapNode& n : {testNode("root", std::nullopt), testNode("a", "root"), testNode("a1", "a"),
                               testNode("a2", "a"), testNode("a1x", "a1"), testNode("b", "root")}) {
    repo.saveNode(n);
  }
  // Marks the end of the file after the saves, so that only frames added by the deletion are read
  // back below.
  const std::int64_t before = nodesBox().box().file().writeOffset();

  repo.deleteNodeTree("a");

  EXPECT_THAT(idsOf(nodesBox().values()), ElementsAre("b", "root"));
  // The file shows the order of the deletions, which the box contents cannot. A node's frame
  // follows those of its whole subtree: a1x goes before a1, and a itself comes last, after both
  // branches.
  EXPECT_THAT(testing::deletedKeysFrom(nodesBox().box(), before), ElementsAre("a1x", "a1", "a2", "a"));
  EXPECT_THAT(idsOf(repo.childNodesOf("root")), ElementsAre("b"));
}

TEST_F(RepositoriesTest, DeleteNodeTreeEndsOnParentLinksThatFormALoop) {
  const auto repo = repository<MindMapNodeRepository>();
  // x and y are each other's parent, z is its own, and w hangs below the loop.
  for (const MindMapNode& n : {testNode("x", "y"), testNode("y", "x"), testNode("z", "z"), testNode("w", "y"),
                               testNode("other", std::nullopt)}) {
    repo.saveNode(n);
  }

  // Starting at x, the walk finds y as its child, then x again as a child of y. It has to notice
  // that x was already visited, or it would not end. Node w goes too, since it hangs below y,
  // while z has no link to the loop and stays.
  repo.deleteNodeTree("x");
  EXPECT_THAT(idsOf(nodesBox().values()), ElementsAre("other", "z"));
  // The shortest loop: z is its own child and must still be deleted once.
  repo.deleteNodeTree("z");
  EXPECT_THAT(idsOf(nodesBox().values()), ElementsAre("other"));
}

TEST_F(RepositoriesTest, TasksInColumnAndLegacyColumnNames) {
  const auto tasks = repository<TaskRepository>();
  for (const Task& t : {task("t1", "board", "todo", 3), task("t2", "board", "done", 0),
                        task("t3", "board", "todo", 1), task("t4", "other", "todo", 0),
                        task("t5", "board", "todo", 1)}) {
    tasks.saveTask(t);
  }
  // t2 is in another column and t4 on another board. t3 and t5 share order 1 and keep their box
  // order, and t1 with order 3 comes last.
  EXPECT_THAT(idsOf(tasks.tasksInColumn("board", "todo")), ElementsAre("t3", "t5", "t1"));

  const auto boards = repository<BoardRepository>();
  struct Case {
    const char* name;
    const char* renamed;
  };
  // The match is exact and depends on case: "in_progress" is renamed, "In_Progress" is left as it
  // is.
  for (const Case& c : {Case{"in_progress", "in Progress"}, Case{"In_Progress", "In_Progress"},
                        Case{"todo", "todo"}}) {
    const BoardColumn column = boards.makeBoardColumn(2, c.name);
    // A column counts as legacy exactly when renaming would change its name. The std::string is
    // needed because comparing two const char* values would compare addresses, not text.
    EXPECT_EQ(isLegacyColumn(column), std::string(c.name) != c.renamed) << c.name;
    EXPECT_EQ(renameLegacyColumn(column).name(), c.renamed);
    // The rename must keep the id, so that whatever refers to the column by id still finds it.
    EXPECT_EQ(renameLegacyColumn(column).id(), column.id());
  }
}

TEST_F(RepositoriesTest, AppSettingsAreStoredInTheProfileAndDefaultWithoutOne) {
  // One store object is used across closing and reopening, so it has to look for the open profile
  // on each call instead of holding on to a box.
  const SettingsStore settings;
  settings.saveAppSettings(AppSettings().copyWith({.isDark = false, .themeId = std::string("nord")}));
  closeProfileStorage();

  // No profile open: the defaults, and a save that changes nothing.
  EXPECT_TRUE(settings.loadAppSettings().isDark());
  EXPECT_EQ(settings.loadAppSettings().accentColor(), 0xFF8B5CF6);
  // This save raises no error and is lost: after reopening, the theme is still "nord" and not
  // "hell". Callers get no sign that nothing was stored.
  settings.saveAppSettings(AppSettings().copyWith({.themeId = std::string("hell")}));

  openProfileStorage(kProfile);
  // The default is true, so false can only have come from the saved record.
  EXPECT_FALSE(settings.loadAppSettings().isDark());
  EXPECT_EQ(settings.loadAppSettings().themeId(), "nord");
}

TEST_F(RepositoriesTest, WithoutAnOpenProfileFindsGiveNoneAndWritesRaiseTheStoreError) {
  // Taken while the profile is open and kept past the close, to compare a stale box with a fresh
  // lookup at the end of the test.
  const RecordBox<Board> heldOpen = boardsBox();
  const Board board = testing::testBoard("b1");
  repository<BoardRepository>().saveBoard(board);
  // Shows that the record can be found first, so that the empty result further down is due to the
  // closed profile and not to a failed save.
  ASSERT_TRUE(repository<BoardRepository>().findBoard("b1"));
  closeProfileStorage();

  const std::vector<std::function<bool()>> findsGiveNone = {
      [] { return !repository<BoardRepository>().findBoard("b1"); },
      [] { return !repository<BrainstormRepository>().findBrainstorm("b1"); },
      [] { return !repository<TaskRepository>().findTaskById("b1"); },
      [] { return !repository<FolderRepository>().findFolder("b1"); },
      [] { return !repository<DailyStatsRepository>().statsOfDay(DateTime::now()); },
  };
  for (const auto& find : findsGiveNone) EXPECT_TRUE(find());
  EXPECT_EQ(uiStateBoxIfOpen(), nullptr);
  EXPECT_EQ(settingsBox(), std::nullopt);

  const std::string notOpen = "Box not found. Did you forget to call Cask.openBox()?";
  // The list is not limited to writes: reading all tasks and asking for the UI state box raise
  // too. Looking up a single record is what gives an empty result, so code that may run without a
  // profile cannot treat allTasks like findTaskById.
  const std::vector<std::function<void()>> writesRaise = {
      [&] { repository<BoardRepository>().saveBoard(board); },
      [] { repository<BrainstormRepository>().createBrainstorm("B", 0); },
      [] { repository<MindMapNodeRepository>().deleteNodeTree("n"); },
      [] { repository<TaskRepository>().allTasks(); },
      [] { uiStateBox(); },
  };
  for (std::size_t i = 0; i < writesRaise.size(); ++i) {
    try {
      writesRaise[i]();
      // ADD_FAILURE records the failure without throwing or leaving the test, so the remaining
      // operations are still tried. The index tells which one it was.
      ADD_FAILURE() << "operation " << i << " did not raise";
    } catch (const store::CaskError& error) {
      EXPECT_EQ(error.message(), notOpen) << "operation " << i;
    }
  }
  // A box taken while it was open raises its own error once closed.
  try {
    // The message differs from notOpen: here the box object exists but is closed, whereas the
    // operations above could not find a box at all.
    heldOpen.values();
    ADD_FAILURE() << "a closed box was read";
  } catch (const store::CaskError& error) {
    EXPECT_EQ(error.message(), "Box has already been closed.");
  }

  openProfileStorage(kProfile);  // for TearDown
}

}  // namespace
}  // namespace velmora
