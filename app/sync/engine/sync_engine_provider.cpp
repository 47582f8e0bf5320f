#include "app/sync/engine/sync_engine_provider.h"

#include <optional>

#include "app/data/records/space.h"
#include "app/data/repositories/box_accessors.h"
#include "app/data/store/box.h"

namespace velmora {

bool spaceHasRemoteId(const std::string& spaceId, const std::string& remoteId) {
  try {
    const std::optional<Space> space = spacesBox().get(spaceId);
    return space && space->remoteId() == remoteId;
  } catch (const std::exception&) {
    return false;  // the profile has closed: nothing may be stored any more
  }
}

}  // namespace velmora
