/*
 * Copies a brainstorm with changes and converts it to and from JSON. Both directions use the same
 * eight keys, so a new field has to be added to the writer and the reader alike.
 */
#include "app/data/records/brainstorm.h"

#include "app/data/records/json_fields.h"

namespace velmora {

Brainstorm Brainstorm::copyWith(Changes changes) const {
  Fields f = fields_;
  replaceIfGiven(f.name, changes.name);
  replaceIfGiven(f.order, changes.order);
  replaceIfGiven(f.spaceId, changes.spaceId);
  // The change is moved from, which is fine because copyWith owns its Changes by value and does
  // not use folderId again.
  std::move(changes.folderId).applyTo(f.folderId);
  return Brainstorm(std::move(f));
}

Json brainstormToJson(const Brainstorm& brainstorm) {
  return {
      {"id", brainstorm.id()},
      {"name", brainstorm.name()},
      {"description", jsonOrNull(brainstorm.description())},
      {"colorIndex", brainstorm.colorIndex()},
      {"createdAt", jsonDateTime(brainstorm.createdAt())},
      {"folderId", jsonOrNull(brainstorm.folderId())},
      {"order", brainstorm.order()},
      {"spaceId", jsonOrNull(brainstorm.spaceId())},
  };
}

Brainstorm brainstormFromJson(const Json& json) {
  const JsonFields in(json);
  // Entries without "order" read 0.0, so several of them tie when sorted by it.
  return Brainstorm({
      .id = in.requiredText("id"),
      .name = in.requiredText("name"),
      .description = in.optionalText("description"),
      .colorIndex = in.integerOr("colorIndex", 0),
      .createdAt = in.requiredDateTime("createdAt"),
      .folderId = in.optionalText("folderId"),
      .order = in.realOr("order", 0.0),
      .spaceId = in.optionalText("spaceId"),
  });
}

}  // namespace velmora
