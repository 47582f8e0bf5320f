/*
 * Tells which space a record belongs to, from two maps of board and brainstorm ids to space ids.
 * Boards, brainstorms, folders and events answer from their own space id; tasks, labels and nodes
 * are looked up through their parent's id. The maps are a copy taken by read, so whoever writes a
 * board or brainstorm afterwards must also call the matching set or remove method.
 */
#include "app/sync/engine/space_owners.h"

#include "app/data/records/board.h"
#include "app/data/records/brainstorm.h"
#include "app/data/records/event.h"
#include "app/data/records/folder.h"
#include "app/data/records/label.h"
#include "app/data/records/mind_map_node.h"
#include "app/data/records/task.h"
#include "app/data/repositories/box_accessors.h"

namespace velmora {

std::string spaceOfRecord(const std::optional<std::string>& spaceId) { return spaceId.value_or("personal"); }

SpaceOwners SpaceOwners::read() {
  SpaceOwners owners;
  for (const Board& board : boardsBox().values()) owners.boards_[board.id()] = spaceOfRecord(board.spaceId());
  for (const Brainstorm& brainstorm : brainstormsBox().values()) {
    owners.brainstorms_[brainstorm.id()] = spaceOfRecord(brainstorm.spaceId());
  }
  return owners;
}

// Nothing found means unknown, not personal: the batch applier does not treat such a record as
// foreign, yet refreshSnapshot leaves it out of the snapshot.
std::optional<std::string> SpaceOwners::boardSpace(std::string_view boardId) const {
  const auto found = boards_.find(std::string(boardId));
  if (found == boards_.end()) return std::nullopt;
  return found->second;
}

std::optional<std::string> SpaceOwners::brainstormSpace(std::string_view brainstormId) const {
  const auto found = brainstorms_.find(std::string(brainstormId));
  if (found == brainstorms_.end()) return std::nullopt;
  return found->second;
}

std::optional<std::string> SpaceOwners::ownerOf(const Board& board) const { return spaceOfRecord(board.spaceId()); }
std::optional<std::string> SpaceOwners::ownerOf(const Brainstorm& brainstorm) const {
  return spaceOfRecord(brainstorm.spaceId());
}
std::optional<std::string> SpaceOwners::ownerOf(const Folder& folder) const { return spaceOfRecord(folder.spaceId()); }
std::optional<std::string> SpaceOwners::ownerOf(const Event& event) const { return spaceOfRecord(event.spaceId()); }
std::optional<std::string> SpaceOwners::ownerOf(const Task& task) const { return boardSpace(task.boardId()); }
std::optional<std::string> SpaceOwners::ownerOf(const Label& label) const {
  // A label without a board has no owner, unlike a folder without a space id, which yields
  // "personal".
  if (!label.boardId()) return std::nullopt;
  return boardSpace(*label.boardId());
}
std::optional<std::string> SpaceOwners::ownerOf(const MindMapNode& node) const {
  return brainstormSpace(node.mindmapId());
}

}  // namespace velmora
