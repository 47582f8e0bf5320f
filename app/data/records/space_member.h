#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace velmora {

// A member of a team space as the sync server lists it; lives only inside its space.
class SpaceMember {
 public:
  struct Fields {
    std::string id;  // the member's user id on the sync server
    std::string name;
    std::string email;
    std::string role;  // "owner", "editor" or "viewer"
    bool pending;
    std::optional<std::string> avatar;
  };

  explicit SpaceMember(Fields fields) : fields_(std::move(fields)) {}

  const Fields& fields() const { return fields_; }
  const std::string& id() const { return fields_.id; }
  const std::string& name() const { return fields_.name; }
  const std::string& email() const { return fields_.email; }
  const std::string& role() const { return fields_.role; }
  bool pending() const { return fields_.pending; }
  const std::optional<std::string>& avatar() const { return fields_.avatar; }

 private:
  Fields fields_;
};

// Written only: members are built from the server's member lists, never read from JSON.
nlohmann::ordered_json spaceMemberToJson(const SpaceMember& member);

}  // namespace velmora
