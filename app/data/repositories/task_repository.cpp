/*
 * Reads and writes tasks through the box, looked up anew in each method; a column's list is
 * filtered and sorted from all tasks, so its cost grows with the whole box.
 */
#include "app/data/repositories/task_repository.h"

#include <algorithm>

#include "app/data/repositories/box_accessors.h"

namespace velmora {

RecordBox<Task> TaskRepository::box() const { return tasksBox(); }

void TaskRepository::saveTask(const Task& task) const { tasksBox().put(task); }

std::optional<Task> TaskRepository::findTaskById(std::string_view id) const {
  return findRecord(tasksBox, [&](const Task& task) { return task.id() == id; });
}

std::vector<Task> TaskRepository::allTasks() const { return tasksBox().values(); }

std::vector<Task> TaskRepository::tasksInColumn(std::string_view boardId,
                                                std::string_view columnId) const {
  std::vector<Task> tasks = allTasks();
  std::erase_if(tasks, [&](const Task& task) {
    return task.boardId() != boardId || task.columnId() != columnId;
  });
  // Stable, so equal orders keep box order: 2, 1, 1 gives both 1s as they lay in the box, then the
  // 2.
  std::stable_sort(tasks.begin(), tasks.end(), compareTaskOrder);
  return tasks;
}

}  // namespace velmora
