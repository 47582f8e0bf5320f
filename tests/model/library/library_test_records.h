/*
 * Builds brainstorm and folder records for tests from an id and a few optional fields. The id
 * doubles as the name, and creation times are constants instead of the clock, so equal arguments
 * give records with equal values.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/data/records/brainstorm.h"
#include "app/data/records/folder.h"

namespace velmora::testing {

// The order has no default, so each caller states the position it wants; createdAtMs comes last,
// so setting it means spelling out folderId and spaceId too.
inline Brainstorm testBrainstorm(std::string id, double order, std::optional<std::string> folderId = std::nullopt,
                                 std::optional<std::string> spaceId = std::nullopt,
                                 std::int64_t createdAtMs = 1'700'000'000'000) {
  // The id is copied into both fields; moving it into the first would leave the name with a
  // moved-from string.
  return Brainstorm({.id = id,
                     .name = id,
                     .description = std::nullopt,
                     .colorIndex = 0,
                     .createdAt = DateTime::fromMillisecondsSinceEpoch(createdAtMs),
                     .folderId = std::move(folderId),
                     .order = order,
                     .spaceId = std::move(spaceId)});
}

// The creation time cannot be chosen here, so these folders cannot be told apart by age.
inline Folder testFolder(std::string id, std::optional<std::string> parentFolderId = std::nullopt,
                         std::optional<std::string> spaceId = std::nullopt, std::string area = "brainstorm") {
  return Folder({.id = id,
                 .name = id,
                 .colorIndex = 0,
                 .createdAt = DateTime::fromMillisecondsSinceEpoch(1'700'000'000'000),
                 .parentFolderId = std::move(parentFolderId),
                 .spaceId = std::move(spaceId),
                 .area = std::move(area)});
}

}  // namespace velmora::testing
