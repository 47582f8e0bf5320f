/*
 * Keeps the label list in step with the label box and carries a label's deletion into the events
 * and cards that refer to it by id. Edits check the edit right, write through the repository and
 * reload the list. Assigning boards to older labels starts from the loaded list, so reloadLabels
 * has to run before it.
 */
#include "app/model/boards/label_list_notifier.h"

#include <algorithm>
#include <exception>
#include <string>

#include "app/model/boards/label_boards.h"
#include "app/model/boards/task_list_notifier.h"
#include "app/data/providers/derived_providers.h"
#include "app/platform/log_file.h"
#include "app/model/weekplan/events/events_provider.h"

namespace velmora {

// No filter by space is applied here, unlike in the board list.
void LabelListNotifier::reloadLabels() { setState(repository_.box().values()); }

std::optional<Label> LabelListNotifier::addLabel(std::optional<std::string> boardId, std::int64_t colorValue,
                                                 std::string name) {
  if (isReadOnly(*container_)) return std::nullopt;
  Label label = repository_.createLabel(std::move(name), colorValue, std::move(boardId));
  reloadLabels();
  return label;
}

void LabelListNotifier::updateLabel(const Label& label) {
  if (isReadOnly(*container_)) return;
  repository_.saveLabel(label);
  reloadLabels();
}

namespace {

// The tags without any occurrence of the label, or none when the label is not among them.
std::optional<std::vector<std::string>> tagsWithoutLabel(const std::vector<std::string>& tags, const std::string& labelId) {
  // None tells the caller that the record needs no write, so deleting a label saves only the
  // events and cards that carried it.
  if (std::ranges::find(tags, labelId) == tags.end()) return std::nullopt;
  std::vector<std::string> kept;
  for (const std::string& tag : tags) {
    if (tag != labelId) kept.push_back(tag);
  }
  return kept;
}

}  // namespace

void LabelListNotifier::deleteLabel(const std::string& labelId) {
  if (isReadOnly(*container_)) return;
  // References are removed before the label itself. If a save throws, the label still exists and
  // the deletion can be repeated; records already handled no longer match.
  const EventRepository events = container_->read(eventRepositoryProvider);
  for (const Event& event : events.loadAllEvents()) {
    if (auto tags = tagsWithoutLabel(event.tags(), labelId)) events.saveEvent(event.copyWith({.tags = std::move(*tags)}));
  }
  const TaskRepository tasks = container_->read(taskRepositoryProvider);
  for (const Task& task : tasks.allTasks()) {
    if (auto tags = tagsWithoutLabel(task.tags(), labelId)) tasks.saveTask(task.copyWith({.tags = std::move(*tags)}));
  }
  repository_.deleteLabelRecord(labelId);
  // The label list is this holder's own; events and cards follow so no view shows the id.
  reloadLabels();
  container_->notifier(eventsProvider).reloadEvents();
  container_->notifier(tasksProvider).reloadTasks();
}

void LabelListNotifier::assignLabelBoards() noexcept {
  try {
    // Labels that have a board are not returned, so a later run does not move them even if another
    // card now carries them first.
    const std::vector<Label> assigned =
        labelsWithCardBoards(state(), container_->read(taskRepositoryProvider).allTasks());
    for (const Label& label : assigned) repository_.saveLabel(label);
    // With nothing to assign, the list is not published again.
    if (!assigned.empty()) reloadLabels();
  } catch (const std::exception& error) {
    logWarning(std::string("Labels ohne Board nicht zugeordnet: ") + error.what());
  }
}

}  // namespace velmora
