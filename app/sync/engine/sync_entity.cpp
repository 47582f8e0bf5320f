/*
 * Translates between synced entities and their wire names; both directions rest on the one switch,
 * so a name is spelled in a single place.
 */
#include "app/sync/engine/sync_entity.h"

namespace velmora {

std::string_view syncEntityName(SyncEntity entity) {
  switch (entity) {
    case SyncEntity::boards: return "boards";
    case SyncEntity::tasks: return "tasks";
    case SyncEntity::brainstorms: return "brainstorms";
    case SyncEntity::folders: return "folders";
    case SyncEntity::events: return "events";
    case SyncEntity::nodes: return "nodes";
    case SyncEntity::labels: return "labels";
    case SyncEntity::categories: return "categories";
  }
  return "";
}

// The match is exact and case-sensitive: "tasks" is found, "Tasks" gives none.
std::optional<SyncEntity> syncEntityNamed(std::string_view name) {
  for (const SyncEntity entity : kSyncEntities) {
    if (syncEntityName(entity) == name) return entity;
  }
  return std::nullopt;
}

}  // namespace velmora
