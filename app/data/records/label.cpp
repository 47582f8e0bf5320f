/*
 * Turns labels to and from JSON objects and makes changed copies, which keep the id and so compare
 * equal to their source.
 */
#include "app/data/records/label.h"

#include "app/data/records/field_changes.h"
#include "app/data/records/json_fields.h"

namespace velmora {

Label Label::copyWith(Changes changes) const {
  Fields f = fields_;
  replaceIfGiven(f.name, changes.name);
  replaceIfGiven(f.colorValue, changes.colorValue);
  replaceIfGiven(f.boardId, changes.boardId);
  return Label(std::move(f));
}

Json labelToJson(const Label& label) {
  return {
      {"id", label.id()},
      {"name", label.name()},
      {"colorIndex", label.colorIndex()},
      {"colorValue", label.colorValue()},
      {"boardId", jsonOrNull(label.boardId())},
  };
}

Label labelFromJson(const Json& json) {
  const JsonFields in(json);
  // Without a colorValue the label gets -1 and is coloured by colorIndex. Both numbers must be
  // JSON integers, so 2.0 is refused here, whereas a folder's colorIndex accepts it.
  return Label({
      .id = in.requiredText("id"),
      .name = in.requiredText("name"),
      .colorIndex = in.integerOr("colorIndex", 0),
      .colorValue = in.integerOr("colorValue", -1),
      .boardId = in.optionalText("boardId"),
  });
}

}  // namespace velmora
