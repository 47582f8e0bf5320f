#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/core/state_container.h"
#include "app/data/providers/core_providers.h"
#include "app/data/repositories/space_repository.h"

namespace velmora {

// The records of the current space, in their order; a record without a space id belongs to
// "personal". The current space is read once, not watched.
template <class T, class SpaceIdOf>
std::vector<T> filterToCurrentSpace(std::vector<T> records, SpaceIdOf spaceIdOf,
                                    StateContainer& container) {
  const std::string current = container.read(currentSpaceIdProvider);
  std::erase_if(records, [&](const T& record) {
    const std::optional<std::string>& spaceId = spaceIdOf(record);
    return (spaceId ? *spaceId : std::string(kPersonalSpaceId)) != current;
  });
  return records;
}

}  // namespace velmora
