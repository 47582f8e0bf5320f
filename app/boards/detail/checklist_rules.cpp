/*
 * Computes changed copies of a checklist and writes a task's list of checklists back to the store.
 * The edit functions leave the checklist they are given alone and return a new one, or none where
 * a title gives nothing to change. The three commands at the end rebuild the task's whole
 * checklist vector and hand a copied task to the notifier of tasksProvider. An edit therefore
 * reaches the store once its result goes through replaceChecklist, which finds the entry to swap
 * by checklist id.
 */
#include "app/boards/detail/checklist_rules.h"

#include <algorithm>

#include "app/model/boards/task_list_notifier.h"
#include "app/core/uuid_generator.h"

namespace velmora {

std::size_t checklistDoneCount(const Checklist& checklist) {
  const auto& items = checklist.items();
  return static_cast<std::size_t>(
      std::count_if(items.begin(), items.end(), [](const ChecklistItem& item) { return item.isCompleted(); }));
}

std::optional<Checklist> renamedChecklist(const Checklist& checklist, const QString& title) {
  const std::string trimmed = title.trimmed().toStdString();
  // The comparison comes after trimming, so " Shopping " typed over "Shopping" counts as unchanged
  // and causes no store.
  if (trimmed.empty() || trimmed == checklist.title()) return std::nullopt;
  return checklist.copyWith({.title = trimmed});
}

std::optional<Checklist> checklistWithNewItem(const Checklist& checklist, const QString& title) {
  const QString trimmed = title.trimmed();
  if (trimmed.isEmpty()) return std::nullopt;
  std::vector<ChecklistItem> items = checklist.items();
  items.emplace_back(ChecklistItem::Fields{
      .id = sharedUuidGenerator().newUuidV4(), .title = trimmed.toStdString(), .isCompleted = false});
  return checklist.copyWith({.items = std::move(items)});
}

Checklist checklistWithItemToggled(const Checklist& checklist, const std::string& itemId,
                                   std::optional<bool> completed) {
  std::vector<ChecklistItem> items;
  for (const ChecklistItem& item : checklist.items()) {
    if (item.id() != itemId) {
      items.push_back(item);
      continue;
    }
    ChecklistItem::Fields fields = item.fields();
    // The item is set, not flipped: the stored value is not consulted, so repeating a call gives
    // the same list. An id that matches no item gives back the same items.
    fields.isCompleted = completed.value_or(false);
    items.emplace_back(std::move(fields));
  }
  return checklist.copyWith({.items = std::move(items)});
}

Checklist checklistWithoutItem(const Checklist& checklist, const std::string& itemId) {
  std::vector<ChecklistItem> items;
  for (const ChecklistItem& item : checklist.items()) {
    if (item.id() != itemId) items.push_back(item);
  }
  return checklist.copyWith({.items = std::move(items)});
}

QString newChecklistTitle(std::size_t existingCount) {
  if (existingCount == 0) return QStringLiteral("Checklist");
  // The number comes from the count alone, not from the titles in use, so titles can repeat and
  // only ids tell checklists apart.
  return QStringLiteral("Checklist %1").arg(existingCount + 1);
}

void addChecklist(StateContainer& container, const Task& task) {
  std::vector<Checklist> checklists = task.checklists();
  // The title argument is evaluated before emplace_back grows the vector, so size() still counts
  // just the existing checklists: with one present, the new one is "Checklist 2".
  checklists.emplace_back(Checklist::Fields{.id = sharedUuidGenerator().newUuidV4(),
                                            .title = newChecklistTitle(checklists.size()).toStdString(),
                                            .items = {}});
  container.notifier(tasksProvider).updateTask(task.copyWith({.checklists = std::move(checklists)}));
}

// The other checklists are copied from the task passed in, so pass the current one. If no id
// matches, `changed` is dropped and the list is handed on as it was.
void replaceChecklist(StateContainer& container, const Task& task, const Checklist& changed) {
  std::vector<Checklist> checklists;
  for (const Checklist& checklist : task.checklists()) {
    checklists.push_back(checklist.id() == changed.id() ? changed : checklist);
  }
  container.notifier(tasksProvider).updateTask(task.copyWith({.checklists = std::move(checklists)}));
}

void removeChecklist(StateContainer& container, const Task& task, const std::string& checklistId) {
  std::vector<Checklist> checklists;
  for (const Checklist& checklist : task.checklists()) {
    if (checklist.id() != checklistId) checklists.push_back(checklist);
  }
  container.notifier(tasksProvider).updateTask(task.copyWith({.checklists = std::move(checklists)}));
}

}  // namespace velmora
