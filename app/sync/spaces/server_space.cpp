#include "app/sync/spaces/server_space.h"

#include <QString>
#include <optional>
#include <stdexcept>

#include "app/data/records/bounded_json.h"

namespace velmora {

std::vector<SpaceMember> membersOfServerSpace(const JsonObject& space) {
  std::vector<SpaceMember> members;
  const auto list = space.find("members");
  if (list == space.end() || list->is_null()) return members;
  for (const JsonObject& member : list->get_ref<const JsonObject::array_t&>()) {
    if (holdsCutValue(member)) throw std::runtime_error("a member " + tooDeepReason(JsonLimits{}.maxDepth));
    std::optional<std::string> avatar;
    if (const auto found = member.find("avatar"); found != member.end() && found->is_string()) {
      avatar = found->get<std::string>();
    }
    members.emplace_back(SpaceMember::Fields{.id = member.value("userId", std::string()),
                                             .name = member.value("name", std::string()),
                                             .email = member.value("email", std::string()),
                                             .role = member.value("role", std::string("editor")),
                                             .pending = false,
                                             .avatar = std::move(avatar)});
  }
  return members;
}

std::string inviteCodeOfLink(std::string_view link) {
  const QString trimmed = QString::fromUtf8(link.data(), static_cast<qsizetype>(link.size())).trimmed();
  return trimmed.section(QLatin1Char('/'), -1).toLower().toStdString();
}

}  // namespace velmora
