/*
 * Drives the holder behind tasksProvider against a profile's boxes and compares its list with the
 * stored records, and where it matters with the usage count, the day's completions and the log.
 * Tests put boards and cards straight into the boxes before they first ask for the holder, because
 * its first load reads them and removes cards whose board isn't stored. What is written past the
 * holder later reaches its list through reloadTasks or along with the holder's next change.
 */
#include "app/model/boards/task_list_notifier.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "app/model/boards/card_placement.h"
#include "app/data/providers/derived_providers.h"
#include "app/data/repositories/box_accessors.h"
#include "app/platform/log_file.h"
#include "tests/model/boards/board_records.h"
#include "tests/data/repositories/profile_test.h"
#include "tests/data/repositories/test_records.h"
#include "tests/fakes/scoped_usage_reporter.h"

namespace velmora {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::boardWithColumns;
using testing::card;
using testing::idsOf;

// Reads the stored statistics anew at each call. A day without a record gives 0, so a test can
// take its starting value before the first completion.
std::int64_t completionsToday() {
  const std::optional<DailyStats> today =
      DailyStatsRepository(StoreHandle{}, sharedUuidGenerator()).statsOfDay(DateTime::now());
  return today ? today->tasksCompleted() : 0;
}

// The id must be in the box, as the result is dereferenced unchecked. To test that a card is
// absent, ask tasksBox().get itself.
Task stored(const std::string& id) { return *tasksBox().get(id); }

// The ids of one column's cards as the column draws them.
std::vector<std::string> drawnColumn(const std::vector<Task>& tasks, const std::string& columnId) {
  std::vector<Task> column;
  for (const Task& task : tasks) {
    if (task.columnId() == columnId) column.push_back(task);
  }
  // The box gives cards in key order, so they are sorted as for display before a slot can be
  // compared with a position.
  return idsOf(inDrawnOrder(column));
}

class TaskListNotifierTest : public testing::ProfileTest {
 protected:
  TaskListNotifier& tasks() { return container.notifier(tasksProvider); }
  // The path is dereferenced unchecked; tests that read the log call openLogFile first.
  std::string logText() const { return testing::readFile(*logFilePath()); }
  std::int64_t cardCreations() const { return usage_.count("action.card_create"); }

  // Declared before usage_, which is built on it: members are destroyed in reverse order, so the
  // reporter goes while its container still exists.
  StateContainer container;
  testing::ScopedUsageReporter usage_{container};
};

TEST_F(TaskListNotifierTest, CreateTaskCountsAndAppendsAtTheEndOfItsColumn) {
  boardsBox().put(boardWithColumns("b", {"todo", "done"}));
  const std::int64_t before = cardCreations();
  tasks().createTask("b", "todo", "First");
  // The extra arguments are tags, deadline, description and priority, as the checks on Second
  // show. First leaves them out and gets no tags and medium priority.
  tasks().createTask("b", "todo", "Second", {"label"}, DateTime::now(), std::string("text"), "high");
  tasks().createTask("b", "todo", "Third");

  const std::vector<Task>& list = tasks().state();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(cardCreations() - before, 3);
  // The test doesn't choose the ids, and the list follows the keys rather than the order of
  // creation, so cards are looked up by title.
  std::map<std::string, Task> byTitle;
  for (const Task& task : list) byTitle.emplace(task.title(), task);
  EXPECT_EQ(byTitle.at("First").order(), 1);
  EXPECT_EQ(byTitle.at("First").priority(), "medium");
  EXPECT_TRUE(byTitle.at("First").tags().empty());
  EXPECT_EQ(byTitle.at("Third").order(), 3);
  const Task& second = byTitle.at("Second");
  EXPECT_EQ(second.order(), 2);
  EXPECT_EQ(second.priority(), "high");
  EXPECT_EQ(second.description(), "text");
  EXPECT_THAT(second.tags(), ElementsAre("label"));
  EXPECT_TRUE(second.deadline());
  EXPECT_FALSE(second.completedAt());

  // second refers to the copy in byTitle and not to the holder's list, so it stays valid when the
  // deletion changes that list.
  tasks().deleteTask(second.id());
  const std::optional<Task> created = tasks().createTask("b", "todo", "Fourth");
  EXPECT_EQ(tasksBox().values().size(), 3u);
  const auto fourth = std::find_if(tasks().state().begin(), tasks().state().end(),
                                   [](const Task& task) { return task.title() == "Fourth"; });
  ASSERT_NE(fourth, tasks().state().end());
  // First (1) and Third (3) are left, so the new card gets 3 + 1 = 4. Counting the cards instead
  // would give 3 and tie with Third.
  EXPECT_EQ(fourth->order(), 4);
  ASSERT_TRUE(created);  // the record as stored, for callers that answer with it
  EXPECT_EQ(taskToJson(*created), taskToJson(*fourth));
}

// The calls aim at a stored card and at columns its board has. With an unknown id the box would
// stay the same for another reason, and the test would show nothing about the viewer.
TEST_F(TaskListNotifierTest, AViewerChangesAndCountsNothing) {
  boardsBox().put(boardWithColumns("b", {"todo", "done"}));
  const Task open = card("t", "b", "todo");
  tasksBox().put(open);
  const std::string before = taskToJson(open).dump();
  const std::int64_t created = cardCreations();

  // A second container with its own holder, but on the same boxes, so the checks below can look at
  // the boxes directly. The answer of canEditProvider is replaced before the holder is asked for.
  StateContainer viewer;
  viewer.override(canEditProvider, [](Ref&) { return false; });
  TaskListNotifier& holder = viewer.notifier(tasksProvider);
  EXPECT_FALSE(holder.createTask("b", "todo", "Nope"));
  holder.updateTask(open.copyWith({.title = std::string("Renamed")}));
  holder.moveTask("t", "done", 0);
  EXPECT_FALSE(holder.duplicateTask(open));
  holder.toggleComplete("t");
  holder.restoreTasks({{"t", open, std::nullopt}});
  holder.deleteColumnTasks("b", "todo");
  holder.deleteTask("t");

  EXPECT_EQ(cardCreations(), created);
  ASSERT_EQ(tasksBox().values().size(), 1u);
  EXPECT_EQ(taskToJson(stored("t")).dump(), before);
  // Both the move to "done" and toggleComplete count a completion for someone who may edit, so an
  // empty statistics box shows that neither got that far.
  EXPECT_TRUE(statsBox().values().empty());
}

// updateTask puts the whole record instead of patching the stored one. That is why an edit
// survives when its card has meanwhile left the box: the card comes back with the new title.
TEST_F(TaskListNotifierTest, UpdateStoresTheWholeRecordAlsoAfterItWasDeleted) {
  boardsBox().put(boardWithColumns("b", {"todo"}));
  tasksBox().put(card("t", "b", "todo"));
  const Task open = tasks().state().at(0);
  tasksBox().remove("t");  // as sync does while the detail dialog is open

  tasks().updateTask(open.copyWith({.title = std::string("Edited")}));
  ASSERT_EQ(tasks().state().size(), 1u);
  EXPECT_EQ(stored("t").title(), "Edited");
}

// The rows show how the order is chosen. At the top it is one below the first card (1 gives 0); in
// a gap it lies between the neighbours (5 and 9 give 7). Equal orders are drawn by key, so m may
// share a's 0 because "a" sorts before "m". Between b and c, both at 1, sharing 1 would draw m
// after c, so the column is renumbered from 0.
TEST_F(TaskListNotifierTest, AMovedCardLandsAtItsSlotOfTheDrawnColumn) {
  struct Case {
    const char* what;
    std::vector<Task> target;  // stored in this key order
    std::int64_t index;
    std::vector<std::string> drawn;
    std::vector<std::int64_t> orders;  // of `drawn`
  };
  const Case cases[] = {
      {"slot 0 before orders 1, 2, 3 takes order 0, the others keep theirs",
       {card("a", "b", "to", 1), card("b", "b", "to", 2), card("c", "b", "to", 3)}, 0,
       {"m", "a", "b", "c"}, {0, 1, 2, 3}},
      {"a tie at the slot: the card takes the order of the one above, which the key order draws first",
       {card("a", "b", "to", 0), card("b", "b", "to", 1), card("c", "b", "to", 1)}, 1,
       {"a", "m", "b", "c"}, {0, 0, 1, 1}},
      {"neighbours without room between them renumber the column",
       {card("a", "b", "to", 0), card("b", "b", "to", 1), card("c", "b", "to", 1), card("n", "b", "to", 1)}, 2,
       {"a", "b", "m", "c", "n"}, {0, 1, 2, 3, 4}},
      {"a gap in the orders: an order between the neighbours, the others untouched",
       {card("a", "b", "to", 0), card("b", "b", "to", 5), card("c", "b", "to", 9)}, 2,
       {"a", "b", "m", "c"}, {0, 5, 7, 9}},
  };
  for (const Case& c : cases) {
    // The rows share one box. Without this, n from the third row would still be drawn in the
    // fourth.
    for (const Task& task : tasksBox().values()) tasksBox().remove(task.id());
    boardsBox().put(boardWithColumns("b", {"from", "to"}));
    // "m" sorts after "a".."c" in key order, so a tie would draw it last without the renumbering.
    tasksBox().put(card("m", "b", "from", 4));
    for (const Task& task : c.target) tasksBox().put(task);
    // The cards went straight into the box, so the list is read again before the move counts slots
    // in it.
    tasks().reloadTasks();

    tasks().moveTask("m", "to", c.index);
    EXPECT_EQ(drawnColumn(tasks().state(), "to"), c.drawn) << c.what;
    std::vector<std::int64_t> orders;
    // Taken from the box, not from the list, so this also shows that renumbered neighbours were
    // stored along with the moved card.
    for (const std::string& id : c.drawn) orders.push_back(stored(id).order());
    EXPECT_EQ(orders, c.orders) << c.what;
  }

  // Within one column only the place changes, and the slots count the card itself as the
  // column draws it while dragged: slot 2 of m, a, b, c is before b. A missing card changes nothing.
  tasks().moveTask("m", "to", 0);
  EXPECT_EQ(drawnColumn(tasksBox().values(), "to"), (std::vector<std::string>{"m", "a", "b", "c"}));
  tasks().moveTask("m", "to", 2);
  EXPECT_EQ(drawnColumn(tasksBox().values(), "to"), (std::vector<std::string>{"a", "m", "b", "c"}));
  // The column holds four cards including m, so slot 4 lies behind c and m goes to the end.
  tasks().moveTask("m", "to", 4);
  EXPECT_EQ(drawnColumn(tasksBox().values(), "to"), (std::vector<std::string>{"a", "b", "c", "m"}));
  tasks().moveTask("missing", "to", 0);
  EXPECT_FALSE(tasksBox().get("missing"));
}

// Entering the column " Done " stamps completedAt, remembers the column the card came from and
// adds one to the day. Leaving it clears both fields but doesn't lower the count, since the day's
// figure records completions and not the cards that are still done.
TEST_F(TaskListNotifierTest, TheDoneColumnStampsCompletionAndCountsTheDay) {
  boardsBox().put(boardWithColumns("b", {"todo", "doing", " Done "}));
  boardsBox().put(boardWithColumns("plain", {"todo", "doing"}));
  tasksBox().put(card("t", "b", "todo"));
  tasksBox().put(card("p", "plain", "todo"));
  const std::int64_t before = completionsToday();

  tasks().moveTask("t", " Done ", 0);
  const Task done = stored("t");
  EXPECT_EQ(done.columnId(), " Done ");
  EXPECT_TRUE(done.completedAt());
  EXPECT_EQ(done.previousColumnId(), "todo");
  EXPECT_EQ(completionsToday() - before, 1);
  // The list is in key order, p before t, so index 1 is t.
  EXPECT_TRUE(tasks().state().at(1).completedAt());  // the list shows it on return

  // Slot 5 is past the end of a column with one card and is accepted. The card was done already,
  // so the day isn't counted a second time.
  tasks().moveTask("t", " Done ", 5);  // within the done column: place only
  EXPECT_EQ(completionsToday() - before, 1);

  tasks().moveTask("t", "doing", 0);
  const Task reopened = stored("t");
  EXPECT_FALSE(reopened.completedAt());
  EXPECT_FALSE(reopened.previousColumnId());
  EXPECT_EQ(completionsToday() - before, 1);

  // A board with no done column: only column and order change.
  tasks().moveTask("p", "doing", 3);
  const Task plain = stored("p");
  EXPECT_EQ(plain.columnId(), "doing");
  // An empty column has no neighbours to fit between, so the slot number itself becomes the order.
  EXPECT_EQ(plain.order(), 3);
  EXPECT_FALSE(plain.completedAt());
  EXPECT_EQ(completionsToday() - before, 1);
}

// Unlike a move, a toggle leaves the card in its column and changes just its completion. Reopening
// doesn't take the day's count back, so on and off again still adds 1.
TEST_F(TaskListNotifierTest, ToggleCompleteTwiceReopensAndKeepsTheCount) {
  boardsBox().put(boardWithColumns("b", {"todo", "done"}));
  tasksBox().put(card("t", "b", "todo"));
  const std::int64_t before = completionsToday();

  tasks().toggleComplete("t");
  EXPECT_TRUE(stored("t").completedAt());
  EXPECT_EQ(stored("t").columnId(), "todo");
  tasks().toggleComplete("t");
  EXPECT_FALSE(stored("t").completedAt());
  EXPECT_FALSE(stored("t").previousColumnId());
  EXPECT_EQ(completionsToday() - before, 1);
  // An unknown id is ignored: no record is made for it, and t stays the one card stored.
  tasks().toggleComplete("missing");
  EXPECT_EQ(tasksBox().values().size(), 1u);
}

// A copy takes title, description, tags and checklists with their ticks. Comments and completion
// stay behind, and the card, its checklists and their items get ids of their own.
TEST_F(TaskListNotifierTest, DuplicateCopiesTheCardWithFreshChecklistIds) {
  boardsBox().put(boardWithColumns("b", {"todo"}));
  boardsBox().put(boardWithColumns("other", {"inbox"}));
  // Order 7 is already taken in the target column, so the copy must get 7 + 1 = 8. An order
  // carried over from the source would show at once.
  tasksBox().put(card("last", "other", "inbox", 7));
  // The two items differ in nothing but id and tick, and the two checklists below share a title
  // too, so ids derived from titles would collide.
  const ChecklistItem item({.id = "i1", .title = "Same", .isCompleted = true});
  const ChecklistItem twin({.id = "i2", .title = "Same", .isCompleted = false});
  const Task source =
      card("src", "b", "todo")
          .copyWith({.description = std::string("text"), .completedAt = DateTime::now(),
                     .previousColumnId = std::string("todo"), .tags = std::vector<std::string>{"l1"},
                     .comments = std::vector<Comment>{Comment({.id = "c1", .text = "hi", .createdAt = DateTime::now()})},
                     .checklists = std::vector<Checklist>{Checklist({.id = "k1", .title = "List", .items = {item, twin}}),
                                                          Checklist({.id = "k2", .title = "List", .items = {}})}});
  tasksBox().put(source);

  const std::optional<Task> copy = tasks().duplicateTask(source, ColumnRef{"other", "inbox"});
  ASSERT_TRUE(copy);
  const Task kept = stored(copy->id());
  // What duplicateTask returns must be the record as stored, since callers may go on working with
  // it.
  EXPECT_EQ(taskToJson(kept), taskToJson(*copy));
  EXPECT_NE(kept.id(), "src");
  EXPECT_EQ(kept.boardId(), "other");
  EXPECT_EQ(kept.columnId(), "inbox");
  EXPECT_EQ(kept.order(), 8);
  EXPECT_EQ(kept.title(), "src");
  EXPECT_EQ(kept.description(), "text");
  EXPECT_THAT(kept.tags(), ElementsAre("l1"));
  EXPECT_TRUE(kept.comments().empty());
  EXPECT_FALSE(kept.completedAt());
  EXPECT_FALSE(kept.previousColumnId());

  // Equal titles must not give equal ids, or an edit of one item would change its twin.
  ASSERT_EQ(kept.checklists().size(), 2u);
  const auto& items = kept.checklists()[0].items();
  ASSERT_EQ(items.size(), 2u);
  std::set<std::string> ids{kept.checklists()[0].id(), kept.checklists()[1].id(), items[0].id(), items[1].id()};
  // A set drops duplicates, so four members mean four different ids: two checklists and two items.
  EXPECT_EQ(ids.size(), 4u);
  for (const std::string& id : ids) {
    // The pattern is a version 4 UUID in lower case, with 4 at the start of the third group and 8,
    // 9, a or b at the start of the fourth. The source's short ids such as "i1" can't match it, so
    // none was carried over.
    EXPECT_THAT(id, ::testing::MatchesRegex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}"));
  }
  EXPECT_EQ(items[0].title(), "Same");
  EXPECT_TRUE(items[0].isCompleted());
  EXPECT_FALSE(items[1].isCompleted());
  // The source keeps its ids; the new ones go into the copy alone.
  EXPECT_EQ(source.checklists()[0].items()[0].id(), "i1");

  // Without a target the copy goes to the end of the source's column.
  const std::optional<Task> here = tasks().duplicateTask(source);
  ASSERT_TRUE(here);
  EXPECT_EQ(here->columnId(), "todo");
  // One past src, which is alone in that column. The first copy went to another board and doesn't
  // count here.
  EXPECT_EQ(here->order(), 2);
}

// t4 lies in a column of the same name on another board, so a match on the column id alone would
// delete it as well. t3 guards the other half, the board id alone.
TEST_F(TaskListNotifierTest, DeleteColumnTasksTakesOnlyThatColumnOfThatBoard) {
  boardsBox().put(boardWithColumns("b", {"todo", "done"}));
  boardsBox().put(boardWithColumns("other", {"todo"}));
  tasksBox().put(card("t1", "b", "todo"));
  tasksBox().put(card("t2", "b", "todo", 2));
  tasksBox().put(card("t3", "b", "done"));
  tasksBox().put(card("t4", "other", "todo"));

  tasks().deleteColumnTasks("b", "todo");
  EXPECT_THAT(idsOf(tasks().state()), ElementsAre("t3", "t4"));
}

// The first load changes the box too. Cards of boards that are not stored are deleted from it, and
// subtasks move into one checklist whose id is "legacy-" plus the card's id. The card is stored
// again with its subtasks emptied, which is why a second load has nothing left to convert.
TEST_F(TaskListNotifierTest, FirstLoadConvertsSubtasksAndRemovesCardsOfDeletedBoards) {
  // The log has to be open before the provider is read, because the load itself writes the line
  // checked below.
  openLogFile(dataFolder.path());
  boardsBox().put(boardWithColumns("b", {"todo"}));
  const std::vector<ChecklistItem> subtasks{ChecklistItem({.id = "s1", .title = "One", .isCompleted = false}),
                                            ChecklistItem({.id = "s2", .title = "Two", .isCompleted = true})};
  tasksBox().put(card("old", "b", "todo").copyWith({.subtasks = subtasks}));
  tasksBox().put(card("gone1", "deleted", "todo"));
  tasksBox().put(card("gone2", "deleted", "todo"));

  EXPECT_THAT(idsOf(container.read(tasksProvider)), ElementsAre("old"));
  EXPECT_THAT(idsOf(tasksBox().values()), ElementsAre("old"));
  EXPECT_THAT(logText(), HasSubstr("  INFO  2 Aufgaben ohne Board entfernt\r\n"));
  const Task converted = stored("old");
  EXPECT_TRUE(converted.subtasks().empty());
  ASSERT_EQ(converted.checklists().size(), 1u);
  EXPECT_EQ(converted.checklists()[0].id(), "legacy-old");
  EXPECT_EQ(converted.checklists()[0].title(), "Checklist");
  // Just the items are compared, so the "x" for id and title is filler. The subtasks must arrive
  // as items unchanged and in the same order.
  EXPECT_EQ(checklistToJson(converted.checklists()[0])["items"],
            checklistToJson(Checklist({.id = "x", .title = "x", .items = subtasks}))["items"]);
  EXPECT_EQ(container.read(tasksProvider).at(0).checklists().size(), 1u);

  // The next holder finds nothing to convert or remove and logs nothing.
  const std::size_t logged = logText().size();
  StateContainer reopened;
  EXPECT_EQ(reopened.read(tasksProvider).size(), 1u);
  EXPECT_EQ(logText().size(), logged);
}

// With no board stored, each card would look like an orphan and the first load would empty the
// tasks box. The load warns instead and keeps them, and the last check makes sure that the removal
// didn't run as well.
TEST_F(TaskListNotifierTest, AnEmptyBoardsBoxKeepsEveryCardAndWarns) {
  openLogFile(dataFolder.path());
  tasksBox().put(card("t1", "b", "todo"));
  tasksBox().put(card("t2", "b", "todo"));

  EXPECT_EQ(container.read(tasksProvider).size(), 2u);
  EXPECT_EQ(tasksBox().values().size(), 2u);
  EXPECT_THAT(logText(), HasSubstr("  WARN  2 Aufgaben behalten: keine Boards gespeichert\r\n"));
  EXPECT_THAT(logText(), Not(HasSubstr("ohne Board entfernt")));
}

// The holder keeps the cards of both spaces in one list and isn't rebuilt when the current space
// changes. Comparing addresses shows that it is the same object, so a reference to it outlives the
// switch.
TEST_F(TaskListNotifierTest, AChangeOfSpaceKeepsTheHolderAndItsList) {
  boardsBox().put(boardWithColumns("p", {"todo"}));
  boardsBox().put(boardWithColumns("t", {"todo"}, "team"));
  tasksBox().put(card("mine", "p", "todo"));
  tasksBox().put(card("ours", "t", "todo"));

  const TaskListNotifier* first = &tasks();
  EXPECT_EQ(first->state().size(), 2u);
  container.notifier(currentSpaceIdProvider).selectSpace("team");
  EXPECT_EQ(&tasks(), first);
  EXPECT_EQ(tasks().state().size(), 2u);
}

// JSON text makes a difference in any written field count, and a failed comparison prints readable
// records.
std::vector<std::string> jsonTexts(const std::vector<Task>& list) {
  std::vector<std::string> texts;
  for (const Task& task : list) texts.push_back(taskToJson(task).dump());
  return texts;
}

// A change of a card or two brings only the written entries into the list; afterwards the list
// must be what reading the whole box gives, in the box's key order (UTF-16 code units: the
// emoji's surrogates sort before U+FF21, though its UTF-8 bytes sort after), and the change
// notice must name the written ids, or nothing where the list was read in full.
TEST_F(TaskListNotifierTest, ASingleCardChangeLeavesTheListAsAFullReloadWould) {
  boardsBox().put(boardWithColumns("b", {"todo", "done"}));
  for (const char* id : {"k", "m", "\uFF21"}) tasksBox().put(card(id, "b", "todo"));
  // Loads the holder with three cards in place, so the rows change a list that already exists.
  tasks();
  const std::string emoji = "\U0001F600";
  using Named = std::optional<std::vector<std::string>>;  // none: the whole list was read anew
  struct Case {
    const char* what;
    std::function<Named()> change;  // gives the ids the notice is to name
  };
  // The rows run in sequence on one list and build on each other: a is added by the first,
  // completed by the fifth and deleted by the eighth, so they can't be reordered freely. The comma
  // in a lambda makes the change first and then yields the ids expected in the notice.
  const std::vector<Case> cases = {
      {"put new, first in key order", [&] { return tasks().updateTask(card("a", "b", "todo", 5)), Named{{"a"}}; }},
      {"put new, between by UTF-16 order",
       [&] { return tasks().updateTask(card(emoji, "b", "done")), Named{{emoji}}; }},
      {"put changed", [&] { return tasks().updateTask(stored("m").copyWith({.title = "renamed"})), Named{{"m"}}; }},
      {"moved to a new column and place", [&] { return tasks().moveTask("m", "done", 0), Named{{"m"}}; }},
      {"completed", [&] { return tasks().toggleComplete("a"), Named{{"a"}}; }},
      {"deleted", [&] { return tasks().deleteTask("k"), Named{{"k"}}; }},
      {"created", [&] { return Named{{tasks().createTask("b", "todo", "new")->id()}}; }},
      {"after a write that passed the holder",
       [&] {
         // Written past the holder. The next change through it has to bring z into the list too,
         // so the notice names z beside a.
         tasksBox().put(card("z", "b", "todo"));
         tasks().deleteTask("a");
         return Named{{"z", "a"}};
       }},
      {"after a card stored under another key",
       [&] {
         // The key "q" differs from the card's own id "p", so entries can't be matched by card id.
         // The list is read in full and the notice names no ids.
         tasksBox().put("q", card("p", "b", "todo"));
         tasks().updateTask(stored("m").copyWith({.title = "again"}));
         return Named{};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Has to be taken before the change, as changedIdsSince reports what came after this revision.
    const std::uint64_t before = tasks().revision();
    const Named expected = c.change();
    EXPECT_EQ(jsonTexts(tasks().state()), jsonTexts(tasksBox().values()));
    const Named named = tasks().changedIdsSince(before);
    // Stops the test on a mismatch, because the next check dereferences named.
    ASSERT_EQ(named.has_value(), expected.has_value());
    if (expected) {
      EXPECT_THAT(*named, ::testing::UnorderedElementsAreArray(*expected));
    }
  }
}

}  // namespace
}  // namespace velmora
