#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "app/data/records/task.h"
#include "app/data/repositories/record_box.h"
#include "app/data/repositories/repository_base.h"

namespace velmora {

// The tasks of the box "tasks", of every board and space.
class TaskRepository : public RepositoryBase {
 public:
  using RepositoryBase::RepositoryBase;

  // The box itself, for what its list holder reads by key or lists; the holder goes no other way.
  RecordBox<Task> box() const;

  void saveTask(const Task& task) const;
  std::optional<Task> findTaskById(std::string_view id) const;
  // In box order.
  std::vector<Task> allTasks() const;
  // The tasks of one column of one board, by `order` ascending (box order among equals).
  std::vector<Task> tasksInColumn(std::string_view boardId, std::string_view columnId) const;
};

// True when a comes before b in its column.
inline bool compareTaskOrder(const Task& a, const Task& b) { return a.order() < b.order(); }

}  // namespace velmora
