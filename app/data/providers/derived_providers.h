#pragma once

#include <optional>
#include <string>

#include "app/core/state_container.h"
#include "app/data/providers/core_providers.h"
#include "app/data/providers/space_role.h"
#include "app/data/providers/spaces_notifier.h"
#include "app/data/records/space.h"

namespace velmora {

inline const Provider<std::optional<Space>> activeSpaceProvider{[](Ref& ref) {
  return activeSpaceOf(ref.watch(spacesProvider), ref.watch(currentSpaceIdProvider));
}};

inline const Provider<SpaceRole> spaceRoleProvider{[](Ref& ref) {
  return spaceRoleOf(ref.watch(activeSpaceProvider), ref.watch(currentAccountProvider));
}};

inline const Provider<bool> canEditProvider{
    [](Ref& ref) { return ref.watch(spaceRoleProvider) != SpaceRole::viewer; }};

inline const Provider<std::optional<std::string>> currentMemberIdProvider{[](Ref& ref) {
  return currentMemberIdOf(ref.watch(activeSpaceProvider), ref.watch(currentAccountProvider));
}};

// What a list holder asks before a change that the edit right guards: true for a viewer. It
// reads the right at the moment of the call.
inline bool isReadOnly(StateContainer& container) { return !container.read(canEditProvider); }

}  // namespace velmora
