/*
 * Builds changed checklists for cards as new values and leaves saving to the caller. One function
 * copies them under fresh ids, the other turns old subtasks into a checklist.
 */
#include "app/model/boards/checklist_copies.h"

#include "app/core/uuid_generator.h"

namespace velmora {

std::vector<Checklist> checklistsWithNewIds(const std::vector<Checklist>& checklists,
                                            const UuidGenerator& uuids) {
  std::vector<Checklist> copies;
  copies.reserve(checklists.size());
  for (const Checklist& checklist : checklists) {
    std::vector<ChecklistItem> items;
    items.reserve(checklist.items().size());
    for (const ChecklistItem& item : checklist.items()) {
      items.emplace_back(ChecklistItem::Fields{uuids.newUuidV4(), item.title(), item.isCompleted()});
    }
    copies.emplace_back(Checklist::Fields{uuids.newUuidV4(), checklist.title(), std::move(items)});
  }
  return copies;
}

std::optional<Task> withLegacySubtasksConverted(const Task& task) {
  // A converted task has a checklist and no subtasks, so a second pass gives none.
  if (task.subtasks().empty() || !task.checklists().empty()) return std::nullopt;
  Checklist legacy(Checklist::Fields{"legacy-" + task.id(), "Checklist", task.subtasks()});
  // The empty list has to be given explicitly, since a field left out would keep the old subtasks
  // beside the new checklist.
  return task.copyWith({.subtasks = std::vector<ChecklistItem>{},
                        .checklists = std::vector<Checklist>{std::move(legacy)}});
}

}  // namespace velmora
