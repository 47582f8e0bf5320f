/*
 * Makes changed copies of spaces and writes them as JSON.
 */
#include "app/data/records/space.h"

#include "app/data/records/field_changes.h"
#include "app/data/records/json_fields.h"

namespace velmora {

Space Space::copyWith(Changes changes) const {
  Fields f = fields_;
  // Replaced without a test, unlike the two fields below: an empty list in the changes leaves the
  // space with no members.
  f.members = std::move(changes.members);
  replaceIfGiven(f.remoteId, changes.remoteId);
  replaceIfGiven(f.inviteCode, changes.inviteCode);
  return Space(std::move(f));
}

Json spaceToJson(const Space& space) {
  // Members are written in their stored order, and a space without a remoteId still gets the key,
  // as null.
  return {
      {"id", space.id()},
      {"name", space.name()},
      {"isPersonal", space.isPersonal()},
      {"colorIndex", space.colorIndex()},
      {"createdAt", jsonDateTime(space.createdAt())},
      {"members", jsonArray(space.members(), spaceMemberToJson)},
      {"remoteId", jsonOrNull(space.remoteId())},
  };
}

}  // namespace velmora
