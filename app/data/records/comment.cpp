/*
 * Carries a comment between its record and a JSON object with six keys. An unknown author still
 * gets both author keys, through jsonOrNull.
 */
#include "app/data/records/comment.h"

#include "app/data/records/json_fields.h"

namespace velmora {

Json commentToJson(const Comment& comment) {
  return {
      {"id", comment.id()},
      {"text", comment.text()},
      {"createdAt", jsonDateTime(comment.createdAt())},
      {"authorId", jsonOrNull(comment.authorId())},
      {"authorName", jsonOrNull(comment.authorName())},
      {"mentions", comment.mentions()},
  };
}

Comment commentFromJson(const Json& json) {
  const JsonFields in(json);
  // Designated initializers must follow the order in which Fields declares its members, so a new
  // member has to go in at the same place here.
  return Comment({
      .id = in.requiredText("id"),
      .text = in.requiredText("text"),
      .createdAt = in.requiredDateTime("createdAt"),
      .authorId = in.optionalText("authorId"),
      .authorName = in.optionalText("authorName"),
      .mentions = in.textList("mentions"),
  });
}

}  // namespace velmora
