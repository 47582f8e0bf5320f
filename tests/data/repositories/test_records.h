/*
 * Builds board and mind map node records for tests from the few fields a test cares about, with
 * fixed values for nearly all the rest. A test stores or changes such records and then reduces the
 * result to its ids, which it can compare with a plain list of strings.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/data/records/board.h"
#include "app/data/records/mind_map_node.h"

namespace velmora::testing {

// Small records for the tests of the repositories and the holders above them.

inline MindMapNode testNode(std::string id, std::optional<std::string> parentId = std::nullopt,
                            std::string mindmapId = "m") {
  // Nodes made with the defaults have no parent and share the map "m", so several of them belong
  // together unless a test names another map.
  return MindMapNode({.id = std::move(id),
                      .label = "",
                      .colorIndex = 0,
                      .size = "medium",
                      .parentId = std::move(parentId),
                      .x = 0,
                      .y = 0,
                      .mindmapId = std::move(mindmapId),
                      .shape = "rounded",
                      .imagePath = std::nullopt,
                      .width = 140,
                      .height = 60,
                      .connectedTo = {},
                      .description = std::nullopt,
                      .strokeWidth = 2});
}

inline Board testBoard(std::string id, std::optional<std::string> spaceId = std::nullopt) {
  // The creation time is read at each call, so two boards with the same id can still differ in it.
  return Board({.id = std::move(id),
                .name = "Board",
                .description = std::nullopt,
                .colorIndex = 0,
                .columns = {},
                .createdAt = DateTime::now(),
                .doneColumnId = std::nullopt,
                .spaceId = std::move(spaceId),
                .isFavorite = false,
                .folderId = std::nullopt});
}

template <class Records>
std::vector<std::string> idsOf(const Records& records) {
  // Keeps the order and any duplicates of the records, so a comparison checks both.
  std::vector<std::string> ids;
  for (const auto& record : records) ids.push_back(record.id());
  return ids;
}

}  // namespace velmora::testing
