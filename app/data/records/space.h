#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/data/records/date_time.h"
#include "app/data/records/space_member.h"

namespace velmora {

// A space, kept in the box "spaces" under its id: the user's own space ("personal") or a team
// space. Only spaces with a remoteId are synced.
class Space {
 public:
  struct Fields {
    std::string id;
    std::string name;
    bool isPersonal = false;
    std::int64_t colorIndex = 0;
    DateTime createdAt;
    std::vector<SpaceMember> members;
    std::optional<std::string> remoteId{};
    std::optional<std::string> inviteCode{};  // of a joined space, from the server's answer
    // "editor" for every space the program creates; the user's role comes from the members.
    std::string myRole = "editor";
  };

  // The members are always replaced, so they must be given.
  struct Changes {
    std::vector<SpaceMember> members;
    std::optional<std::string> remoteId{};
    std::optional<std::string> inviteCode{};
  };

  explicit Space(Fields fields) : fields_(std::move(fields)) {}

  Space copyWith(Changes changes) const;

  const Fields& fields() const { return fields_; }
  const std::string& id() const { return fields_.id; }
  const std::string& name() const { return fields_.name; }
  bool isPersonal() const { return fields_.isPersonal; }
  std::int64_t colorIndex() const { return fields_.colorIndex; }
  const DateTime& createdAt() const { return fields_.createdAt; }
  const std::vector<SpaceMember>& members() const { return fields_.members; }
  const std::optional<std::string>& remoteId() const { return fields_.remoteId; }
  const std::optional<std::string>& inviteCode() const { return fields_.inviteCode; }
  const std::string& myRole() const { return fields_.myRole; }

 private:
  Fields fields_;
};

// Written only. The invite code and the role are kept out of the JSON form.
nlohmann::ordered_json spaceToJson(const Space& space);

}  // namespace velmora
