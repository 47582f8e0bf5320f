#pragma once

#include <nlohmann/json.hpp>

namespace velmora {

class Board;
class Brainstorm;
class Folder;

// "id", "name", "colorIndex", "createdAt".
nlohmann::ordered_json folderSummaryJson(const Folder& folder);
// "id", "name", "description", "colorIndex", "createdAt", "folderId", "order"; description and
// folderId may be null.
nlohmann::ordered_json brainstormSummaryJson(const Brainstorm& brainstorm);
// "id", "name", "columns" with each column's "id", "name", "order", in the stored order.
nlohmann::ordered_json boardListJson(const Board& board);

}  // namespace velmora
