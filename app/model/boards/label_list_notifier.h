#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/core/state_container.h"
#include "app/data/providers/repository_providers.h"
#include "app/data/records/label.h"

namespace velmora {

// All labels of the box "tags", of every board and space, in key order. Changes read the edit
// right at the moment of the call; a viewer's change stores and shows nothing.
class LabelListNotifier : public Notifier<std::vector<Label>> {
 public:
  LabelListNotifier(LabelRepository repository, StateContainer& container)
      : repository_(std::move(repository)), container_(&container) {}

  // Re-reads the box; anyone may call it at any time (sync, deleting a board or a label).
  void reloadLabels();

  // Stores a label with colour index 0 and returns it, in the list on return; none for a
  // viewer. Trimming and the empty-name check belong to the callers.
  std::optional<Label> addLabel(std::optional<std::string> boardId, std::int64_t colorValue, std::string name);

  // Stores the label under its id and reloads; nothing for a viewer.
  void updateLabel(const Label& label);

  // Takes the label off every event and every card that carries it, in every space (records
  // without it are not written), deletes it, and reloads the labels, the events and the cards,
  // in that order. Nothing for a viewer.
  void deleteLabel(const std::string& labelId);

  // Gives boardless labels the board of the first card that carries them; runs once at
  // creation. Its errors reach no caller.
  void assignLabelBoards() noexcept;

 private:
  LabelRepository repository_;
  StateContainer* container_;
};

inline const NotifierProvider<LabelListNotifier> labelsProvider{[](Ref& ref) {
  auto labels = std::make_unique<LabelListNotifier>(ref.watch(labelRepositoryProvider), ref.container());
  labels->reloadLabels();
  labels->assignLabelBoards();
  return labels;
}};

}  // namespace velmora
