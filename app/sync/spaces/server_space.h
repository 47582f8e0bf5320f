#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/data/records/space_member.h"
#include "app/model/service/sync_server_client.h"

namespace velmora {

// The members of a space object of the server (GET /spaces, POST /spaces/join), in the
// server's order; an absent list means none. A member that is not an object raises.
std::vector<SpaceMember> membersOfServerSpace(const JsonObject& space);

// The invite code of a link: its last "/" part, trimmed and lower-cased; a bare code is its
// own last part. Empty for a link that ends in "/".
std::string inviteCodeOfLink(std::string_view link);

}  // namespace velmora
