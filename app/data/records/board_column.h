#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace velmora {

// One column of a board; lives only inside its board.
class BoardColumn {
 public:
  struct Fields {
    std::string id;
    std::string name;
    std::int64_t order;       // position in the board, from 0
    std::int64_t colorIndex;
    std::int64_t colorValue;  // -1: the column has no colour value
  };

  struct Changes {
    std::optional<std::string> name{};
    std::optional<std::int64_t> order{};
  };

  explicit BoardColumn(Fields fields) : fields_(std::move(fields)) {}

  BoardColumn copyWith(Changes changes) const;

  const Fields& fields() const { return fields_; }
  const std::string& id() const { return fields_.id; }
  const std::string& name() const { return fields_.name; }
  std::int64_t order() const { return fields_.order; }
  std::int64_t colorIndex() const { return fields_.colorIndex; }
  std::int64_t colorValue() const { return fields_.colorValue; }

 private:
  Fields fields_;
};

nlohmann::ordered_json columnToJson(const BoardColumn& column);
// Throws JsonReadError.
BoardColumn columnFromJson(const nlohmann::ordered_json& json);

}  // namespace velmora
