/*
 * Copies a board with changes and converts it to and from JSON. The columns travel inside the
 * board: each goes through the column's own converters, so a change to the column format also
 * changes the stored boards.
 */
#include "app/data/records/board.h"

#include "app/data/records/json_fields.h"

namespace velmora {

Board Board::copyWith(Changes changes) const {
  // Starting from all fields carries over those that Changes does not offer, such as the id, the
  // description and the favourite mark.
  Fields f = fields_;
  replaceIfGiven(f.name, changes.name);
  replaceIfGiven(f.columns, changes.columns);
  replaceIfGiven(f.spaceId, changes.spaceId);
  // An empty optional already stands for no change, so clearing the done column needs its own
  // flag. folderId needs none, because its change type can itself carry a clear.
  replaceOrClearByFlag(f.doneColumnId, changes.doneColumnId, changes.clearDoneColumnId);
  std::move(changes.folderId).applyTo(f.folderId);
  return Board(std::move(f));
}

Json boardToJson(const Board& board) {
  return {
      {"id", board.id()},
      {"name", board.name()},
      {"description", jsonOrNull(board.description())},
      {"colorIndex", board.colorIndex()},
      {"columns", jsonArray(board.columns(), columnToJson)},
      {"createdAt", jsonDateTime(board.createdAt())},
      {"spaceId", jsonOrNull(board.spaceId())},
      {"doneColumnId", jsonOrNull(board.doneColumnId())},
      {"isFavorite", board.isFavorite()},
      {"folderId", jsonOrNull(board.folderId())},
  };
}

Board boardFromJson(const Json& json) {
  const JsonFields in(json);
  return Board({
      .id = in.requiredText("id"),
      .name = in.requiredText("name"),
      .description = in.optionalText("description"),
      .colorIndex = in.integerOr("colorIndex", 0),
      .columns = in.requiredRecordList("columns", columnFromJson),
      .createdAt = in.requiredDateTime("createdAt"),
      .doneColumnId = in.optionalText("doneColumnId"),
      .spaceId = in.optionalText("spaceId"),
      .isFavorite = in.flagOr("isFavorite", false),
      .folderId = in.optionalText("folderId"),
  });
}

}  // namespace velmora
