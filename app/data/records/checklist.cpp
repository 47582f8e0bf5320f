/*
 * Makes changed copies of a checklist and carries it to and from JSON. The items inside pass
 * through the checklist item converters in both directions.
 */
#include "app/data/records/checklist.h"

#include "app/data/records/field_changes.h"
#include "app/data/records/json_fields.h"

namespace velmora {

Checklist Checklist::copyWith(Changes changes) const {
  Fields f = fields_;
  // Each given change is moved out of the by-value parameter, so the original record stays as it
  // was.
  replaceIfGiven(f.title, changes.title);
  replaceIfGiven(f.items, changes.items);
  return Checklist(std::move(f));
}

Json checklistToJson(const Checklist& checklist) {
  return {
      {"id", checklist.id()},
      {"title", checklist.title()},
      {"items", jsonArray(checklist.items(), checklistItemToJson)},
  };
}

Checklist checklistFromJson(const Json& json) {
  const JsonFields in(json);
  return Checklist({
      .id = in.requiredText("id"),
      .title = in.requiredText("title"),
      .items = in.recordList("items", checklistItemFromJson),
  });
}

}  // namespace velmora
