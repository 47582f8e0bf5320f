#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "app/data/records/date_time.h"

namespace velmora {

// A folder of the library tree, kept in the box "brainstorm_folders" under its id. Folders of
// brainstorms and of boards share the box and differ by `area`: "brainstorm" or "board".
class Folder {
 public:
  struct Fields {
    std::string id;
    std::string name;
    std::int64_t colorIndex;
    DateTime createdAt;
    std::optional<std::string> parentFolderId;  // none: top level of its area
    std::optional<std::string> spaceId;
    std::string area;
  };

  // Only the space can change, so that a folder can move to another space.
  struct Changes {
    std::optional<std::string> spaceId{};
  };

  explicit Folder(Fields fields) : fields_(std::move(fields)) {}

  Folder copyWith(Changes changes) const;

  const Fields& fields() const { return fields_; }
  const std::string& id() const { return fields_.id; }
  const std::string& name() const { return fields_.name; }
  std::int64_t colorIndex() const { return fields_.colorIndex; }
  const DateTime& createdAt() const { return fields_.createdAt; }
  const std::optional<std::string>& parentFolderId() const { return fields_.parentFolderId; }
  const std::optional<std::string>& spaceId() const { return fields_.spaceId; }
  const std::string& area() const { return fields_.area; }

 private:
  Fields fields_;
};

nlohmann::ordered_json folderToJson(const Folder& folder);
// Throws JsonReadError. "colorIndex" takes any number, truncated toward zero.
Folder folderFromJson(const nlohmann::ordered_json& json);

}  // namespace velmora
