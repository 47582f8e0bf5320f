/*
 * Copies a board column with a new name or order and converts it to and from JSON. The board's
 * converters call these functions for each entry of their column list.
 */
#include "app/data/records/board_column.h"

#include "app/data/records/field_changes.h"
#include "app/data/records/json_fields.h"

namespace velmora {

BoardColumn BoardColumn::copyWith(Changes changes) const {
  Fields f = fields_;
  replaceIfGiven(f.name, changes.name);
  replaceIfGiven(f.order, changes.order);
  return BoardColumn(std::move(f));
}

Json columnToJson(const BoardColumn& column) {
  return {
      {"id", column.id()},
      {"name", column.name()},
      {"order", column.order()},
      {"colorIndex", column.colorIndex()},
      {"colorValue", column.colorValue()},
  };
}

BoardColumn columnFromJson(const Json& json) {
  const JsonFields in(json);
  // The position has no fallback, while a missing colour does: colorIndex reads 0, and colorValue
  // reads -1, which marks a column without a colour value.
  return BoardColumn({
      .id = in.requiredText("id"),
      .name = in.requiredText("name"),
      .order = in.requiredInteger("order"),
      .colorIndex = in.integerOr("colorIndex", 0),
      .colorValue = in.integerOr("colorValue", -1),
  });
}

}  // namespace velmora
