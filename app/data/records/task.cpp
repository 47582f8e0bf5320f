/*
 * Makes changed copies of task records and converts tasks to and from JSON. A copy duplicates the
 * immutable fields, applies the changes and wraps the result in a new Task, so cards that share
 * the old fields keep them. Writing and reading use the same keys, and checklist items, comments
 * and checklists go through the converters of their own records.
 */
#include "app/data/records/task.h"

#include "app/data/records/field_changes.h"
#include "app/data/records/json_fields.h"

namespace velmora {

Task Task::copyWith(Changes changes) const {
  // Duplicates the whole record, lists included, since other Task copies may share it. Changes has
  // no entry for id, boardId or createdAt, so these carry over.
  Fields f = *fields_;
  replaceIfGiven(f.title, changes.title);
  replaceOrClearByFlag(f.description, changes.description, changes.clearDescription);
  replaceIfGiven(f.columnId, changes.columnId);
  replaceIfGiven(f.priority, changes.priority);
  replaceOrClearByFlag(f.deadline, changes.deadline, changes.clearDeadline);
  // This and previousColumnId are applied independently, so a caller reopening a card must set
  // both clear flags.
  replaceOrClearByFlag(f.completedAt, changes.completedAt, changes.clearCompletedAt);
  replaceOrClearByFlag(f.previousColumnId, changes.previousColumnId, changes.clearPreviousColumnId);
  replaceIfGiven(f.tags, changes.tags);
  replaceIfGiven(f.subtasks, changes.subtasks);
  replaceIfGiven(f.order, changes.order);
  replaceIfGiven(f.comments, changes.comments);
  replaceIfGiven(f.checklists, changes.checklists);
  return Task(std::move(f));
}

Json taskToJson(const Task& task) {
  return {
      {"id", task.id()},
      {"title", task.title()},
      {"description", jsonOrNull(task.description())},
      {"boardId", task.boardId()},
      {"columnId", task.columnId()},
      {"priority", task.priority()},
      {"deadline", jsonOrNull(task.deadline())},
      {"createdAt", jsonDateTime(task.createdAt())},
      {"completedAt", jsonOrNull(task.completedAt())},
      {"previousColumnId", jsonOrNull(task.previousColumnId())},
      {"tags", task.tags()},
      {"subtasks", jsonArray(task.subtasks(), checklistItemToJson)},
      {"order", task.order()},
      {"comments", jsonArray(task.comments(), commentToJson)},
      {"checklists", jsonArray(task.checklists(), checklistToJson)},
  };
}

Task taskFromJson(const Json& json) {
  const JsonFields in(json);
  // Designated initializers must follow the declaration order of Fields, so previousColumnId
  // stands last here although taskToJson writes it tenth.
  return Task({
      .id = in.requiredText("id"),
      .title = in.requiredText("title"),
      .description = in.optionalText("description"),
      .boardId = in.requiredText("boardId"),
      .columnId = in.requiredText("columnId"),
      .priority = in.textOr("priority", "medium"),
      .deadline = in.optionalDateTime("deadline"),
      .createdAt = in.requiredDateTime("createdAt"),
      .completedAt = in.optionalDateTime("completedAt"),
      .tags = in.textList("tags"),
      .subtasks = in.recordList("subtasks", checklistItemFromJson),
      .order = in.integerOr("order", 0),
      .comments = in.recordList("comments", commentFromJson),
      .checklists = in.recordList("checklists", checklistFromJson),
      .previousColumnId = in.optionalText("previousColumnId"),
  });
}

}  // namespace velmora
