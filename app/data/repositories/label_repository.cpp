/*
 * Creates, saves and deletes labels in the labels box. A new label goes through the same save as
 * an edited one, so RecordBox handles its deletion notes alike.
 */
#include "app/data/repositories/label_repository.h"

#include "app/data/repositories/box_accessors.h"

namespace velmora {

RecordBox<Label> LabelRepository::box() const { return labelsBox(); }

Label LabelRepository::createLabel(std::string name, std::int64_t colorValue,
                                   std::optional<std::string> boardId) const {
  Label label({.id = newId(),
               .name = std::move(name),
               .colorIndex = 0,
               .colorValue = colorValue,
               .boardId = std::move(boardId)});
  // If the write raises, the caller gets no label, so a returned one has been stored.
  saveLabel(label);
  return label;
}

void LabelRepository::saveLabel(const Label& label) const { labelsBox().put(label); }

void LabelRepository::deleteLabelRecord(const std::string& id) const { labelsBox().remove(id); }

}  // namespace velmora
