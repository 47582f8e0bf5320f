#include "app/data/repositories/space_repository.h"

#include <string>

#include "app/data/records/board.h"
#include "app/data/records/brainstorm.h"
#include "app/data/records/event.h"
#include "app/data/records/folder.h"
#include "app/data/repositories/box_accessors.h"

namespace velmora {
namespace {

template <class T>
int adoptInto(const RecordBox<T>& box) {
  int adopted = 0;
  for (const T& record : box.values()) {
    if (record.spaceId()) continue;
    box.put(record.copyWith({.spaceId = std::string(kPersonalSpaceId)}));
    ++adopted;
  }
  return adopted;
}

}  // namespace

void SpaceRepository::saveSpace(const Space& space) const { spacesBox().put(space); }

std::vector<Space> SpaceRepository::allSpaces() const { return spacesBox().values(); }

Space SpaceRepository::ensurePersonalSpace() const {
  const RecordBox<Space> box = spacesBox();
  if (std::optional<Space> personal = box.get(kPersonalSpaceId)) return *personal;
  Space personal({.id = std::string(kPersonalSpaceId),
                  .name = "Personal",
                  .isPersonal = true,
                  .colorIndex = 0,
                  .createdAt = DateTime::now(),
                  .members = {SpaceMember({.id = "me",
                                           .name = "You",
                                           .email = "",
                                           .role = "owner",
                                           .pending = false,
                                           .avatar = std::nullopt})}});
  box.put(personal);
  return personal;
}

int SpaceRepository::adoptUnassignedRecords() const {
  return adoptInto(boardsBox()) + adoptInto(brainstormsBox()) + adoptInto(foldersBox()) +
         adoptInto(eventsBox());
}

}  // namespace velmora
