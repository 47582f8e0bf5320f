#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/data/records/date_time.h"

namespace velmora {

// A comment on a task. The author is taken when it is written; none when unknown.
class Comment {
 public:
  struct Fields {
    std::string id;
    std::string text;
    DateTime createdAt;
    std::optional<std::string> authorId{};
    std::optional<std::string> authorName{};
    std::vector<std::string> mentions{};  // user ids mentioned with "@"
  };

  explicit Comment(Fields fields) : fields_(std::move(fields)) {}

  const Fields& fields() const { return fields_; }
  const std::string& id() const { return fields_.id; }
  const std::string& text() const { return fields_.text; }
  const DateTime& createdAt() const { return fields_.createdAt; }
  const std::optional<std::string>& authorId() const { return fields_.authorId; }
  const std::optional<std::string>& authorName() const { return fields_.authorName; }
  const std::vector<std::string>& mentions() const { return fields_.mentions; }

 private:
  Fields fields_;
};

nlohmann::ordered_json commentToJson(const Comment& comment);
// Throws JsonReadError.
Comment commentFromJson(const nlohmann::ordered_json& json);

}  // namespace velmora
