#pragma once

#include <optional>
#include <vector>

#include "app/data/records/checklist.h"
#include "app/data/records/task.h"

namespace velmora {

class UuidGenerator;

// Copies of the checklists for a duplicated card: same titles, items and completion, every
// checklist and item with a new version-4 UUID. Ids made from titles would collide for equal
// titles, and an edit of one copy would then overwrite the other.
std::vector<Checklist> checklistsWithNewIds(const std::vector<Checklist>& checklists,
                                            const UuidGenerator& uuids);

// A task of the older form (subtasks but no checklists) with its subtasks moved unchanged into
// one checklist "Checklist" with the id "legacy-" + task id; none for any other task.
std::optional<Task> withLegacySubtasksConverted(const Task& task);

}  // namespace velmora
