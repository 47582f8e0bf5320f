#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace velmora {

// A label for cards, kept in the box "tags" under its id. Two labels are equal when their ids
// are equal, whatever their other fields hold.
class Label {
 public:
  struct Fields {
    std::string id;
    std::string name;
    std::int64_t colorIndex;
    std::int64_t colorValue;             // -1: coloured by colorIndex
    std::optional<std::string> boardId;  // the board the label belongs to
  };

  struct Changes {
    std::optional<std::string> name{};
    std::optional<std::int64_t> colorValue{};
    std::optional<std::string> boardId{};
  };

  explicit Label(Fields fields) : fields_(std::move(fields)) {}

  Label copyWith(Changes changes) const;

  const Fields& fields() const { return fields_; }
  const std::string& id() const { return fields_.id; }
  const std::string& name() const { return fields_.name; }
  std::int64_t colorIndex() const { return fields_.colorIndex; }
  std::int64_t colorValue() const { return fields_.colorValue; }
  const std::optional<std::string>& boardId() const { return fields_.boardId; }

  friend bool operator==(const Label& a, const Label& b) { return a.id() == b.id(); }

 private:
  Fields fields_;
};

nlohmann::ordered_json labelToJson(const Label& label);
// Throws JsonReadError.
Label labelFromJson(const nlohmann::ordered_json& json);

}  // namespace velmora
