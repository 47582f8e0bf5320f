/*
 * Writes a space member as a JSON object whose keys keep the order listed here; the optional
 * avatar passes through jsonOrNull.
 */
#include "app/data/records/space_member.h"

#include "app/data/records/json_fields.h"

namespace velmora {

Json spaceMemberToJson(const SpaceMember& member) {
  return {
      {"id", member.id()},
      {"name", member.name()},
      {"email", member.email()},
      {"role", member.role()},
      {"pending", member.pending()},
      {"avatar", jsonOrNull(member.avatar())},
  };
}

}  // namespace velmora
