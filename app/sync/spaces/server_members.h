#pragma once

#include <nlohmann/json.hpp>
#include <vector>

#include "app/data/records/space_member.h"

namespace velmora {

// The members of a space object of the server (GET /spaces, POST /spaces/join), in the
// server's order; an absent list means none. A member that is not an object, a field of the
// wrong type or a part cut by the bounded reader raises.
std::vector<SpaceMember> membersOfServerSpace(const nlohmann::ordered_json& space);

}  // namespace velmora
