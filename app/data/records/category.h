#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace velmora {

// A category of events, kept in the box "categories" under its id. Two categories are equal
// when their ids are equal, whatever their other fields hold.
class Category {
 public:
  struct Fields {
    std::string id;
    std::string name;
    std::int64_t colorIndex;
  };

  // The colour is the one thing a copy changes, so it must be given.
  struct Changes {
    std::int64_t colorIndex;
  };

  explicit Category(Fields fields) : fields_(std::move(fields)) {}

  Category copyWith(Changes changes) const;

  const Fields& fields() const { return fields_; }
  const std::string& id() const { return fields_.id; }
  const std::string& name() const { return fields_.name; }
  std::int64_t colorIndex() const { return fields_.colorIndex; }

  friend bool operator==(const Category& a, const Category& b) { return a.id() == b.id(); }

 private:
  Fields fields_;
};

nlohmann::ordered_json categoryToJson(const Category& category);
// Throws JsonReadError.
Category categoryFromJson(const nlohmann::ordered_json& json);

}  // namespace velmora
