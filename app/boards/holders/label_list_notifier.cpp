/*
 * Keeps the label list in the state in step with the labels box: changes are written through the
 * repository first, and reloadLabels() then takes the whole box over again.
 */
#include "app/boards/holders/label_list_notifier.h"

#include <exception>
#include <string>

#include "app/boards/holders/label_boards.h"
#include "app/data/providers/derived_providers.h"
#include "app/data/repositories/box_accessors.h"
#include "app/platform/log_file.h"

namespace velmora {

void LabelListNotifier::reloadLabels() { setState(labelsBox().values()); }

std::optional<Label> LabelListNotifier::addLabel(std::optional<std::string> boardId, std::int64_t colorValue,
                                                 std::string name) {
  // The empty result tells the caller that no label was created.
  if (isReadOnly(*container_)) return std::nullopt;
  Label label = repository_.createLabel(std::move(name), colorValue, std::move(boardId));
  reloadLabels();
  return label;
}

void LabelListNotifier::assignLabelBoards() noexcept {
  // An exception leaving a noexcept function would end the program, so a failure here ends in the
  // log.
  try {
    const std::vector<Label> assigned =
        labelsWithCardBoards(state(), container_->read(taskRepositoryProvider).allTasks());
    for (const Label& label : assigned) repository_.saveLabel(label);
    if (!assigned.empty()) reloadLabels();
  } catch (const std::exception& error) {
    logWarning(std::string("Labels ohne Board nicht zugeordnet: ") + error.what());
  }
}

}  // namespace velmora
