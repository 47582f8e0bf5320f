/*
 * Picks the active space from a list and works out who the account is in it. The role and the
 * member id rest on the same e-mail match, so both speak of the same member entry. The functions
 * keep no state and work from their arguments alone.
 */
#include "app/data/providers/space_role.h"

#include <algorithm>

#include "app/platform/unicode_text.h"

namespace velmora {

std::optional<Space> activeSpaceOf(const std::vector<Space>& spaces, std::string_view currentSpaceId) {
  if (spaces.empty()) return std::nullopt;
  if (auto current = std::ranges::find_if(spaces, [&](const Space& s) { return s.id() == currentSpaceId; });
      current != spaces.end()) {
    return *current;
  }
  if (auto personal = std::ranges::find_if(spaces, &Space::isPersonal); personal != spaces.end()) {
    return *personal;
  }
  return spaces.front();
}

const SpaceMember* memberOfAccount(const Space& space, const Account& account) {
  const std::string email = toLowerCase(account.email());
  for (const SpaceMember& member : space.members()) {
    // Without the check for an empty e-mail, an account that has none would match the first member
    // that has none.
    if (!member.email().empty() && toLowerCase(member.email()) == email) return &member;
  }
  return nullptr;
}

SpaceRole spaceRoleOf(const std::optional<Space>& activeSpace, const std::optional<Account>& account) {
  if (!activeSpace || activeSpace->isPersonal() || !account) return SpaceRole::owner;
  const SpaceMember* member = memberOfAccount(*activeSpace, *account);
  if (member == nullptr || member->role() == "owner") return SpaceRole::owner;
  if (member->role() == "viewer") return SpaceRole::viewer;
  return SpaceRole::editor;
}

std::optional<std::string> currentMemberIdOf(const std::optional<Space>& activeSpace,
                                             const std::optional<Account>& account) {
  // The same cases in which spaceRoleOf answers owner without looking at the members give no id
  // here.
  if (!activeSpace || activeSpace->isPersonal() || !account) return std::nullopt;
  if (const SpaceMember* member = memberOfAccount(*activeSpace, *account)) return member->id();
  return std::nullopt;
}

}  // namespace velmora
