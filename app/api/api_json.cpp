/*
 * Turns stored records into the JSON objects that the routes answer with. The keys come out in the
 * order written here, because ordered_json keeps insertion order.
 */
#include "app/api/api_json.h"

#include "app/api/route_support.h"
#include "app/data/records/board.h"
#include "app/data/records/brainstorm.h"
#include "app/data/records/folder.h"

namespace velmora {
namespace {

// An absent value becomes an explicit null, so its key is still in the answer. Both branches are
// wrapped because the conditional needs one common type.
template <class T>
nlohmann::ordered_json orNull(const std::optional<T>& value) {
  return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

}  // namespace

nlohmann::ordered_json folderSummaryJson(const Folder& folder) {
  return {{"id", folder.id()},
          {"name", folder.name()},
          {"colorIndex", folder.colorIndex()},
          {"createdAt", localIsoText(folder.createdAt())}};
}

nlohmann::ordered_json brainstormSummaryJson(const Brainstorm& brainstorm) {
  return {{"id", brainstorm.id()},
          {"name", brainstorm.name()},
          {"description", orNull(brainstorm.description())},
          {"colorIndex", brainstorm.colorIndex()},
          {"createdAt", localIsoText(brainstorm.createdAt())},
          {"folderId", orNull(brainstorm.folderId())},
          {"order", brainstorm.order()}};
}

nlohmann::ordered_json boardListJson(const Board& board) {
  // Made an array from the start, as a default-made value is null: a board without columns gives
  // [] here.
  nlohmann::ordered_json columns = nlohmann::ordered_json::array();
  for (const BoardColumn& column : board.columns()) {
    columns.push_back({{"id", column.id()}, {"name", column.name()}, {"order", column.order()}});
  }
  return {{"id", board.id()}, {"name", board.name()}, {"columns", std::move(columns)}};
}

}  // namespace velmora
