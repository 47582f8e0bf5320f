/*
 * Publishes one provider for each repository type, all built by the same template. Raising
 * storageGenerationProvider renews the handle of storeHandleProvider, and since each repository
 * watches that handle, it is built again as well. Code that uses a repository should therefore get
 * it from its provider instead of keeping a copy across a profile switch.
 */
#pragma once

#include "app/core/state_container.h"
#include "app/core/uuid_generator.h"
#include "app/data/providers/core_providers.h"
#include "app/data/repositories/board_repository.h"
#include "app/data/repositories/brainstorm_repository.h"
#include "app/data/repositories/category_repository.h"
#include "app/data/repositories/daily_stats_repository.h"
#include "app/data/repositories/event_repository.h"
#include "app/data/repositories/folder_repository.h"
#include "app/data/repositories/label_repository.h"
#include "app/data/repositories/mind_map_node_repository.h"
#include "app/data/repositories/space_repository.h"
#include "app/data/repositories/task_repository.h"

namespace velmora {

// A repository on the current store handle with the shared id generator: a new one for every
// storage generation. Building it touches no box.
template <class Repository>
Repository makeRepository(Ref& ref) {
  // Watching matters here: with a plain read the repository would keep the handle of an earlier
  // generation.
  return Repository(ref.watch(storeHandleProvider), sharedUuidGenerator());
}

// Each provider takes an instance of makeRepository as its build function, so a further repository
// type fits in with one line, provided its constructor accepts the store handle and the id
// generator in that order.
inline const Provider<BrainstormRepository> brainstormRepositoryProvider{makeRepository<BrainstormRepository>};
inline const Provider<BoardRepository> boardRepositoryProvider{makeRepository<BoardRepository>};
inline const Provider<TaskRepository> taskRepositoryProvider{makeRepository<TaskRepository>};
inline const Provider<LabelRepository> labelRepositoryProvider{makeRepository<LabelRepository>};
inline const Provider<EventRepository> eventRepositoryProvider{makeRepository<EventRepository>};
inline const Provider<FolderRepository> folderRepositoryProvider{makeRepository<FolderRepository>};
inline const Provider<SpaceRepository> spaceRepositoryProvider{makeRepository<SpaceRepository>};
inline const Provider<CategoryRepository> categoryRepositoryProvider{makeRepository<CategoryRepository>};
inline const Provider<DailyStatsRepository> dailyStatsRepositoryProvider{makeRepository<DailyStatsRepository>};
inline const Provider<MindMapNodeRepository> nodeRepositoryProvider{makeRepository<MindMapNodeRepository>};

}  // namespace velmora
