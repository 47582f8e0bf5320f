/*
 * Stores the space first and reloads the list second, so spacesProvider already holds it when the
 * caller gets its copy.
 */
#include "app/sync/spaces/create_space.h"

#include "app/data/providers/repository_providers.h"
#include "app/data/providers/spaces_notifier.h"

namespace velmora {

Space createSpace(StateContainer& container, const std::string& name, std::int64_t colorIndex) {
  Space space = container.read(spaceRepositoryProvider).createTeamSpace(name, colorIndex);
  container.notifier(spacesProvider).reloadSpaces();
  return space;
}

}  // namespace velmora
