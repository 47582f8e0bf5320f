/*
 * Keeps the box, the card list and the column orders in step. A user's change stops for a viewer,
 * writes through storeCard or removeCard, and ends in refreshTasks, which carries the written
 * entries into the list and columnOrders_. The writes themselves touch only the box, so list and
 * orders stay as they were until that last call. createTask, moveTask and duplicateTask run
 * catchUp first, because they derive order numbers from columnOrders_. An undo step learns each
 * card's earlier state from the journal that storeCard and removeCard fill.
 */
#include "app/model/boards/task_list_notifier.h"

#include <algorithm>
#include <exception>
#include <unordered_map>

#include "app/model/boards/board_columns.h"
#include "app/model/boards/card_placement.h"
#include "app/model/boards/checklist_copies.h"
#include "app/model/boards/orphan_tasks.h"
#include "app/model/boards/undo/task_undo_history.h"
#include "app/data/providers/derived_providers.h"
#include "app/platform/log_file.h"
#include "app/model/usage/usage_counter.h"

namespace velmora {
namespace {

// The card as the box holds it: under its id, read by key; a card under another key (older
// boxes) or a missing one is looked for among all.
std::optional<Task> cardAsStored(const TaskRepository& tasks, std::string_view id) {
  // A record found under the key but carrying another id is not accepted; it falls through to the
  // search among all cards.
  try {
    if (std::optional<Task> task = tasks.box().get(id); task && task->id() == id) return task;
  } catch (...) {
    // A read that throws counts as a missing card and starts no search, so moveTask and
    // toggleComplete leave such a card alone.
    return std::nullopt;
  }
  return tasks.findTaskById(id);
}

}  // namespace

namespace {
// The listing takes a filter; this one lets every card through, so the list spans all boards and
// spaces.
constexpr auto kEveryTask = [](const Task&) { return true; };
}  // namespace

const Task* TaskListNotifier::findTask(std::string_view taskId) const {
  const std::optional<std::size_t> at = listing_.indexOf(state(), taskId);
  return at ? &state()[*at] : nullptr;
}

void TaskListNotifier::catchUp() {
  if (listing_.isBehind(tasks_.box())) refreshTasks();
}

// The column orders are filled before setState, which moves the vector away and leaves nothing to
// fill them from.
void TaskListNotifier::reloadTasks() {
  std::vector<Task> all = listing_.readAll(tasks_.box(), kEveryTask);
  columnOrders_.clear();
  for (const Task& task : all) columnOrders_.put(task);
  setState(std::move(all));
}

// An entry with a record was stored, one without was deleted. When the listing cannot tell what
// was written, the full read replaces the partial one. The keys given to updateState name the
// changed cards for the change notice.
void TaskListNotifier::refreshTasks() {
  std::optional<std::vector<BoxListing<Task>::Entry>> written = listing_.readWritten(tasks_.box(), kEveryTask);
  if (!written) {
    reloadTasks();
    return;
  }
  for (const BoxListing<Task>::Entry& entry : *written) {
    if (entry.record) {
      columnOrders_.put(*entry.record);
    } else {
      columnOrders_.remove(entry.key);
    }
  }
  updateState([&written](std::vector<Task>& list) { BoxListing<Task>::place(list, *written); },
              BoxListing<Task>::keysOf(*written));
}

Task TaskListNotifier::createTaskRecord(std::string boardId, std::string columnId, std::string title,
                                        std::optional<DateTime> deadline, std::optional<std::string> description,
                                        std::string priority, std::vector<std::string> tags,
                                        const std::function<Task(const Task&)>& finish) const {
  // After the column's highest order; an empty column starts at 1.
  const std::vector<PlacedCard>& column = columnOrders_.column(boardId, columnId);
  // Orders 1, 2 and 5 give 6: gaps left by moved or deleted cards are not filled.
  const std::int64_t order = column.empty() ? 1 : column.back().order + 1;
  Task task(Task::Fields{.id = sharedUuidGenerator().newUuidV4(),
                         .title = std::move(title),
                         .description = std::move(description),
                         .boardId = std::move(boardId),
                         .columnId = std::move(columnId),
                         .priority = std::move(priority),
                         .deadline = std::move(deadline),
                         .createdAt = DateTime::now(),
                         .tags = std::move(tags),
                         .subtasks = {},
                         .order = order});
  // The card already has its id and order here; whatever finish returns replaces it whole and is
  // what gets stored and returned.
  if (finish) task = finish(task);
  storeCard(task);
  return task;
}

std::optional<Task> TaskListNotifier::createTask(std::string boardId, std::string columnId, std::string title,
                                                 std::vector<std::string> tags, std::optional<DateTime> deadline,
                                                 std::optional<std::string> description, std::string priority,
                                                 const std::function<Task(const Task&)>& finish) {
  if (isReadOnly(*container_)) return std::nullopt;
  trackUsage(*container_, "action.card_create");
  // Without this, a card that another writer put at the column's end would be unknown here, and
  // the new card could get the same order.
  catchUp();
  Task created = createTaskRecord(std::move(boardId), std::move(columnId), std::move(title), std::move(deadline),
                                  std::move(description), std::move(priority), std::move(tags), finish);
  refreshTasks();
  return created;
}

void TaskListNotifier::updateTask(const Task& task) {
  if (isReadOnly(*container_)) return;
  storeCard(task);
  refreshTasks();
}

void TaskListNotifier::placeInColumn(const Task& task, std::string_view columnId, std::int64_t index) const {
  // The destination column as the list draws it; the cards of a renumbering are read by key.
  const bool withinColumn = task.columnId() == columnId;
  // A reference into columnOrders_ stays valid through the loop because storeCard changes only the
  // box; refreshing between two writes would alter the column being walked.
  const std::vector<PlacedCard>& drawn = columnOrders_.column(task.boardId(), columnId);
  for (const auto& [id, order] : placementOrders(drawn, task.id(), index, withinColumn)) {
    if (id == task.id()) {
      // Column and order go into one write, so the box does not hold the card in its new column
      // with its old order.
      storeCard(task.copyWith({.columnId = std::string(columnId), .order = order}));
    } else if (const std::optional<Task> card = cardAsStored(tasks_, id)) {
      // Only the order is replaced, on a record read just now, so the neighbour's other fields
      // keep their stored values. A drawn card that the box no longer has is skipped.
      storeCard(card->copyWith({.order = order}));
    }
  }
}

void TaskListNotifier::moveTask(std::string_view taskId, std::string_view columnId, std::int64_t index) {
  if (isReadOnly(*container_)) return;
  const std::optional<Task> task = cardAsStored(tasks_, taskId);
  if (!task) return;
  catchUp();
  // The column left is kept for the stamping, which runs after the box already holds the new one.
  const std::string sourceColumnId = task->columnId();
  placeInColumn(*task, columnId, index);
  if (boards_ && sourceColumnId != columnId) {
    try {
      stampDoneColumn(taskId, sourceColumnId, columnId);
    } catch (const std::exception& error) {
      // The card stays moved; a failed stamping must not undo the drop.
      logWarning("Erledigt-Zeit der Karte " + std::string(taskId) + " nicht gesetzt: " + error.what());
    }
  }
  // Runs after a failed stamping too, so the list still shows the move.
  refreshTasks();
}

void TaskListNotifier::stampDoneColumn(std::string_view taskId, const std::string& sourceColumnId,
                                       std::string_view targetColumnId) const {
  // Read again because placeInColumn has just stored a new column and order; copying the record
  // from before the move would put the card back.
  const std::optional<Task> task = cardAsStored(tasks_, taskId);
  if (!task) return;
  const std::optional<Board> board = boards_->findBoard(task->boardId());
  if (!board) return;
  const std::optional<std::string> doneColumnId = doneColumnIdOf(*board);
  if (!doneColumnId) return;
  if (*doneColumnId == targetColumnId) {
    const DateTime now = DateTime::now();
    // Counted before the card is stored: if counting throws, the stamp is not written and moveTask
    // logs the failure.
    stats_.countCompletedTask(now);
    storeCard(task->copyWith({.completedAt = now, .previousColumnId = sourceColumnId}));
  } else if (*doneColumnId == sourceColumnId) {
    storeCard(task->copyWith({.clearCompletedAt = true, .clearPreviousColumnId = true}));
  }
}

// Builds the copy through createTaskRecord, so it gets its own id, creation time and order. Fields
// not handed over, such as the completion, start unset.
std::optional<Task> TaskListNotifier::duplicateTask(const Task& source, std::optional<ColumnRef> target) {
  if (isReadOnly(*container_)) return std::nullopt;
  catchUp();
  ColumnRef into = target ? std::move(*target) : ColumnRef{source.boardId(), source.columnId()};
  const Task copy = createTaskRecord(
      std::move(into.boardId), std::move(into.columnId), source.title(), source.deadline(), source.description(),
      source.priority(), source.tags(), [&source](const Task& made) {
        // The checklists get new ids so that the copy and its source do not share them; they go in
        // before the card's single store.
        return made.copyWith({.checklists = checklistsWithNewIds(source.checklists(), sharedUuidGenerator())});
      });
  refreshTasks();
  return copy;
}

void TaskListNotifier::toggleComplete(std::string_view taskId) {
  if (isReadOnly(*container_)) return;
  const std::optional<Task> task = cardAsStored(tasks_, taskId);
  if (!task) return;
  if (task->completedAt()) {
    // Only the time is cleared: previousColumnId stays, unlike when a card is dragged out of the
    // done column, and nothing is taken off the day's count.
    storeCard(task->copyWith({.clearCompletedAt = true}));
  } else {
    const DateTime now = DateTime::now();
    stats_.countCompletedTask(now);
    storeCard(task->copyWith({.completedAt = now}));
  }
  refreshTasks();
}

void TaskListNotifier::deleteTask(std::string_view taskId) {
  if (isReadOnly(*container_)) return;
  removeCard(taskId);
  refreshTasks();
}

void TaskListNotifier::deleteColumnTasks(std::string_view boardId, std::string_view columnId) {
  if (isReadOnly(*container_)) return;
  // The cards to delete come from the repository, not from columnOrders_, so no catchUp is needed
  // first.
  for (const Task& task : tasks_.tasksInColumn(boardId, columnId)) removeCard(task.id());
  refreshTasks();
}

void TaskListNotifier::restoreTasks(const std::vector<RecordChange<Task>>& writes) {
  if (isReadOnly(*container_)) return;
  for (const RecordChange<Task>& write : writes) {
    // Skipping unchanged cards also keeps them out of the change notice.
    if (TaskUndoHistory::same(write.before, write.after)) continue;
    if (write.after) {
      storeCard(*write.after);
    } else if (write.before) {
      // Reached when the card is to be gone; with no before there is nothing to remove either.
      removeCard(write.id);
    }
  }
  refreshTasks();
}

void TaskListNotifier::storeCard(const Task& task) const {
  // The note must precede the save, since afterwards the box no longer holds the earlier card. A
  // new card is noted with none as its earlier state.
  if (journal_->recording()) journal_->note(task.id(), cardAsStored(tasks_, task.id()), task);
  tasks_.saveTask(task);
}

void TaskListNotifier::removeCard(std::string_view taskId) const {
  // None as the later state marks a deletion, and the earlier card is what an undo needs to store
  // it again.
  if (journal_->recording()) journal_->note(std::string(taskId), cardAsStored(tasks_, taskId), std::nullopt);
  tasks_.box().remove(taskId);
}

void TaskListNotifier::convertLegacySubtasks() noexcept {
  try {
    bool stored = false;
    // Walking the list while storing works because storeCard leaves the list alone; the reload
    // waits until the loop is over.
    for (const Task& task : state()) {
      if (std::optional<Task> converted = withLegacySubtasksConverted(task)) {
        storeCard(*converted);
        stored = true;
      }
    }
    if (stored) reloadTasks();
  } catch (const std::exception& error) {
    logWarning(std::string("Alte Unteraufgaben nicht umgewandelt: ") + error.what());
  }
}

void TaskListNotifier::removeOrphanTasks() noexcept {
  if (!boards_) return;
  try {
    const std::vector<Task> all = tasks_.allTasks();
    // None means no verdict, and every card is kept; an empty list means each card has its board,
    // and neither log nor reload follows.
    const std::optional<std::vector<std::string>> orphans = orphanTaskIds(boards_->allBoards(), all);
    if (!orphans) {
      logWarning(emptyBoardsWarning(all.size()));
      return;
    }
    if (orphans->empty()) return;
    const RecordBox<Task> box = tasks_.box();
    for (const std::string& id : *orphans) box.remove(id);
    logInfo(std::to_string(orphans->size()) + " Aufgaben ohne Board entfernt");
    // The removals went straight to the box, so the list and the column orders are read anew.
    reloadTasks();
  } catch (const std::exception& error) {
    logWarning(std::string("Aufgaben ohne Board nicht entfernt: ") + error.what());
  }
}

}  // namespace velmora
