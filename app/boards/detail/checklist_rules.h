#pragma once

#include <QString>

#include <cstddef>
#include <optional>
#include <string>

#include "app/data/records/checklist.h"

namespace velmora {

class StateContainer;
class Task;

std::size_t checklistDoneCount(const Checklist& checklist);

// The changed checklist for each edit of the checklist view; none where the edit changes nothing.
// A new or renamed title is trimmed; a blank or unchanged one changes nothing.
std::optional<Checklist> renamedChecklist(const Checklist& checklist, const QString& title);
// A new open item with a fresh id at the end; none for a blank text.
std::optional<Checklist> checklistWithNewItem(const Checklist& checklist, const QString& title);
// The item takes the new value (false when there is none); the others and the order stay.
Checklist checklistWithItemToggled(const Checklist& checklist, const std::string& itemId,
                                   std::optional<bool> completed);
Checklist checklistWithoutItem(const Checklist& checklist, const std::string& itemId);

// "Checklist" for a task's first checklist, then "Checklist 2", "Checklist 3", … by count.
QString newChecklistTitle(std::size_t existingCount);

// The detail dialog's commands; each stores the whole task.
void addChecklist(StateContainer& container, const Task& task);
void replaceChecklist(StateContainer& container, const Task& task, const Checklist& changed);
void removeChecklist(StateContainer& container, const Task& task, const std::string& checklistId);

}  // namespace velmora
