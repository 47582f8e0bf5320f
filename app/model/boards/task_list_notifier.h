#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/state_container.h"
#include "app/core/undo/change_journal.h"
#include "app/data/providers/repository_providers.h"
#include "app/data/records/task.h"
#include "app/data/repositories/box_listing.h"
#include "app/model/boards/card_placement.h"

namespace velmora {

// A column of a board, where a duplicated card goes.
struct ColumnRef {
  std::string boardId;
  std::string columnId;
};

// All cards of the box "tasks", of every board and space, in key order; screens filter by
// board and column. Changes read the edit right at the moment of the call: a viewer's change
// stores, reloads and shows nothing. Every change ends with the list equal to the box: a change
// of a card or two brings in only the entries written since the list was read (a change notice
// naming their ids, see Notifier::changedIdsSince), the others read the box in full.
//
// Without a board repository the holder removes no orphans and stamps no completion on moves.
class TaskListNotifier : public Notifier<std::vector<Task>> {
 public:
  TaskListNotifier(TaskRepository tasks, DailyStatsRepository stats, std::optional<BoardRepository> boards,
                   StateContainer& container)
      : tasks_(std::move(tasks)), stats_(std::move(stats)), boards_(std::move(boards)), container_(&container) {}

  // Reads every card again.
  void reloadTasks();
  // Brings in the cards written since the list was read, or reads every card when it cannot.
  void refreshTasks();

  // A new card at the end of its column (first order 1); counted as "action.card_create".
  // Gives the card as stored, none for a viewer. `finish`, when given, completes the new record
  // before its one store, for parts that need the card's id (checklists, comments).
  std::optional<Task> createTask(std::string boardId, std::string columnId, std::string title,
                  std::vector<std::string> tags = {}, std::optional<DateTime> deadline = std::nullopt,
                  std::optional<std::string> description = std::nullopt, std::string priority = "medium",
                  const std::function<Task(const Task&)>& finish = nullptr);
  // Stores the whole record under its id, also when it was deleted in the meantime.
  void updateTask(const Task& task);
  // Puts the card at slot `index` of the column's drawn order (the card itself counted when it
  // moves inside its column, as the column draws it while dragged). Entering the board's done column
  // stamps completedAt and previousColumnId and counts the day's completion; leaving it clears
  // both. A missing card: nothing, no reload.
  void moveTask(std::string_view taskId, std::string_view columnId, std::int64_t index);
  // A copy at the end of the target column (default: the source's), with title, description,
  // deadline, priority, labels and checklists, but no comments or completion. None for a viewer.
  std::optional<Task> duplicateTask(const Task& source, std::optional<ColumnRef> target = std::nullopt);
  // Completes an open card (counting the day's completion) or reopens a completed one; the
  // card stays in its column. A missing card: nothing.
  void toggleComplete(std::string_view taskId);
  void deleteTask(std::string_view taskId);
  void deleteColumnTasks(std::string_view boardId, std::string_view columnId);
  // Takes an undo or redo step back with the writes the task undo history gave: each card becomes its
  // `after` (none deletes it); cards that already are as they are to become are not written.
  // One reload at the end; nothing for a viewer.
  void restoreTasks(const std::vector<RecordChange<Task>>& writes);

  // The card of the list with the id, or none; a search by halves while the list is in key order.
  // The pointer holds until the list's next change.
  const Task* findTask(std::string_view taskId) const;

  // Where the card writes of this holder are noted while an undo step is recorded.
  const std::shared_ptr<ChangeJournal<Task>>& journal() const { return journal_; }

  // Older cards' subtasks become one checklist; runs once at creation. Errors reach no caller.
  void convertLegacySubtasks() noexcept;
  // Deletes cards whose board is not stored; runs once at creation. Errors reach no caller.
  void removeOrphanTasks() noexcept;

 private:
  Task createTaskRecord(std::string boardId, std::string columnId, std::string title,
                        std::optional<DateTime> deadline, std::optional<std::string> description,
                        std::string priority, std::vector<std::string> tags,
                        const std::function<Task(const Task&)>& finish) const;
  // The column orders read the list: writes to the box that no change of this holder brought
  // in yet (another writer's) are brought in before a card is placed by them.
  void catchUp();
  void placeInColumn(const Task& task, std::string_view columnId, std::int64_t index) const;
  void stampDoneColumn(std::string_view taskId, const std::string& sourceColumnId,
                       std::string_view targetColumnId) const;
  // Every write of a card goes through these two, so that an undo step learns what it wrote.
  void storeCard(const Task& task) const;
  void removeCard(std::string_view taskId) const;

  TaskRepository tasks_;
  DailyStatsRepository stats_;
  std::optional<BoardRepository> boards_;
  StateContainer* container_;
  BoxListing<Task> listing_;
  ColumnOrders columnOrders_;
  std::shared_ptr<ChangeJournal<Task>> journal_ = std::make_shared<ChangeJournal<Task>>();
};

// A new holder at every profile opening; a change of space keeps it (it lists every space).
inline const NotifierProvider<TaskListNotifier> tasksProvider{[](Ref& ref) {
  auto tasks = std::make_unique<TaskListNotifier>(ref.watch(taskRepositoryProvider),
                                                  ref.watch(dailyStatsRepositoryProvider),
                                                  ref.read(boardRepositoryProvider), ref.container());
  tasks->reloadTasks();
  tasks->convertLegacySubtasks();
  tasks->removeOrphanTasks();
  return tasks;
}};

}  // namespace velmora
