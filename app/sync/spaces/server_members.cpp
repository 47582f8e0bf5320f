/*
 * Turns the server's JSON member list into SpaceMember records, all or nothing: one bad member
 * raises and no partial list is returned.
 */
#include "app/sync/spaces/server_members.h"

#include <optional>
#include <stdexcept>
#include <utility>

#include "app/data/records/bounded_json.h"

namespace velmora {

std::vector<SpaceMember> membersOfServerSpace(const nlohmann::ordered_json& space) {
  std::vector<SpaceMember> members;
  const auto list = space.find("members");
  if (list == space.end() || list->is_null()) return members;
  // get_ref raises when "members" is present but not an array.
  for (const nlohmann::ordered_json& member : list->get_ref<const nlohmann::ordered_json::array_t&>()) {
    if (holdsCutValue(member)) throw std::runtime_error("a member " + tooDeepReason(JsonLimits{}.maxDepth));
    // The avatar is the tolerant field: anything but a string means none.
    std::optional<std::string> avatar;
    if (const auto found = member.find("avatar"); found != member.end() && found->is_string()) {
      avatar = found->get<std::string>();
    }
    // value() uses its default only for a missing key. A null or a number under "name" raises, as
    // does a member that is not an object.
    members.emplace_back(SpaceMember::Fields{.id = member.value("userId", std::string()),
                                             .name = member.value("name", std::string()),
                                             .email = member.value("email", std::string()),
                                             .role = member.value("role", std::string("editor")),
                                             .pending = false,
                                             .avatar = std::move(avatar)});
  }
  return members;
}

}  // namespace velmora
