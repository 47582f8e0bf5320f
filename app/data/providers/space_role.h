#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/data/records/account.h"
#include "app/data/records/space.h"
#include "app/data/records/space_member.h"

namespace velmora {

// The user's role in the active space; only viewer takes the edit right away.
enum class SpaceRole { owner, editor, viewer };

// The space with the current id, else the first personal space, else the first space; none
// when there are no spaces.
std::optional<Space> activeSpaceOf(const std::vector<Space>& spaces, std::string_view currentSpaceId);

// The first member whose e-mail is not empty and equals the account's, both lower-cased.
const SpaceMember* memberOfAccount(const Space& space, const Account& account);

// Owner without an active space, in a personal space, without an account and when no member
// is the account; otherwise the member's role: "owner", "viewer", and editor for any other text.
SpaceRole spaceRoleOf(const std::optional<Space>& activeSpace, const std::optional<Account>& account);

// The id of the account's member entry in an active team space, else none.
std::optional<std::string> currentMemberIdOf(const std::optional<Space>& activeSpace,
                                             const std::optional<Account>& account);

}  // namespace velmora
