/*
 * Writes one checklist item as a JSON object with three keys and reads it back, with false as the
 * fallback for isCompleted.
 */
#include "app/data/records/checklist_item.h"

#include "app/data/records/json_fields.h"

namespace velmora {

Json checklistItemToJson(const ChecklistItem& item) {
  return {
      {"id", item.id()},
      {"title", item.title()},
      {"isCompleted", item.isCompleted()},
  };
}

ChecklistItem checklistItemFromJson(const Json& json) {
  const JsonFields in(json);
  return ChecklistItem({
      .id = in.requiredText("id"),
      .title = in.requiredText("title"),
      .isCompleted = in.flagOr("isCompleted", false),
  });
}

}  // namespace velmora
