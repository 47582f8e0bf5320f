#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/sync/spaces/server_members.h"

namespace velmora {

// The invite code of a link: its last "/" part, trimmed and lower-cased; a bare code is its
// own last part. Empty for a link that ends in "/".
std::string inviteCodeOfLink(std::string_view link);

}  // namespace velmora
