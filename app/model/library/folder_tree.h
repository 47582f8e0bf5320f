#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// The stored parent of a folder: none for a folder at the root, none as well for a folder
// that is not stored (an outer optional of none).
using ParentOf = std::function<std::optional<std::optional<std::string>>(std::string_view folderId)>;

// Whether putting the folder under newParentId would place it inside itself: walks up from
// the new parent through the stored parents. A walk that reaches a missing folder, the root or
// a loop of stored parents that does not hold the folder finds no cycle.
bool wouldNestInItself(std::string_view folderId, std::optional<std::string> newParentId, const ParentOf& parentOf);

}  // namespace velmora
