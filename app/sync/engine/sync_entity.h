#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace velmora {

// The record kinds that travel in change batches, in the order in which fingerprints, snapshots
// and push bodies list them.
enum class SyncEntity { boards, tasks, brainstorms, folders, events, nodes, labels, categories };

inline constexpr std::array<SyncEntity, 8> kSyncEntities = {
    SyncEntity::boards, SyncEntity::tasks,  SyncEntity::brainstorms, SyncEntity::folders,
    SyncEntity::events, SyncEntity::nodes, SyncEntity::labels,      SyncEntity::categories};

// The wire name ("boards", ..., "nodes", "labels").
std::string_view syncEntityName(SyncEntity entity);
std::optional<SyncEntity> syncEntityNamed(std::string_view name);

}  // namespace velmora
