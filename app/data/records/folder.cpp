/*
 * Turns folders to and from JSON objects and makes changed copies, each copy starting from the
 * full set of fields.
 */
#include "app/data/records/folder.h"

#include "app/data/records/field_changes.h"
#include "app/data/records/json_fields.h"

namespace velmora {

Folder Folder::copyWith(Changes changes) const {
  Fields f = fields_;
  replaceIfGiven(f.spaceId, changes.spaceId);
  return Folder(std::move(f));
}

Json folderToJson(const Folder& folder) {
  return {
      {"id", folder.id()},
      {"name", folder.name()},
      {"colorIndex", folder.colorIndex()},
      {"createdAt", jsonDateTime(folder.createdAt())},
      {"parentFolderId", jsonOrNull(folder.parentFolderId())},
      {"spaceId", jsonOrNull(folder.spaceId())},
      {"area", folder.area()},
  };
}

Folder folderFromJson(const Json& json) {
  const JsonFields in(json);
  // The initializers run in the order written, so a record lacking both id and name is reported
  // for its id. A colorIndex of 2.9 is read as 2, and a missing or null area as "brainstorm".
  return Folder({
      .id = in.requiredText("id"),
      .name = in.requiredText("name"),
      .colorIndex = in.truncatedIntegerOr("colorIndex", 0),
      .createdAt = in.requiredDateTime("createdAt"),
      .parentFolderId = in.optionalText("parentFolderId"),
      .spaceId = in.optionalText("spaceId"),
      .area = in.textOr("area", "brainstorm"),
  });
}

}  // namespace velmora
