/*
 * Climbs from the new parent through the callback, remembering visited ids so that looping parents
 * end the walk.
 */
#include "app/model/library/folder_tree.h"

#include <set>

namespace velmora {

bool wouldNestInItself(std::string_view folderId, std::optional<std::string> newParentId, const ParentOf& parentOf) {
  std::set<std::string, std::less<>> seen;
  for (std::optional<std::string> current = std::move(newParentId); current;) {
    if (!seen.insert(*current).second) return false;  // the stored parents already loop
    // Putting A under its child B visits B, then A, and stops here.
    if (*current == folderId) return true;
    std::optional<std::optional<std::string>> parent = parentOf(*current);
    if (!parent) return false;
    current = std::move(*parent);
  }
  return false;
}

}  // namespace velmora
