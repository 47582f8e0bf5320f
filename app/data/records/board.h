#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/data/records/board_column.h"
#include "app/data/records/date_time.h"
#include "app/data/records/field_changes.h"

namespace velmora {

// A kanban board, kept in the box "boards" under its id, with its columns inside.
class Board {
 public:
  struct Fields {
    std::string id;
    std::string name;
    std::optional<std::string> description;
    std::int64_t colorIndex;
    std::vector<BoardColumn> columns;
    DateTime createdAt;
    std::optional<std::string> doneColumnId;  // none: the board code's own rule applies
    std::optional<std::string> spaceId;
    bool isFavorite;
    std::optional<std::string> folderId;
  };

  struct Changes {
    std::optional<std::string> name{};
    std::optional<std::vector<BoardColumn>> columns{};
    std::optional<std::string> spaceId{};
    std::optional<std::string> doneColumnId{};
    bool clearDoneColumnId = false;
    ReplaceOrClear<std::string> folderId{};
  };

  explicit Board(Fields fields) : fields_(std::move(fields)) {}

  Board copyWith(Changes changes) const;

  const Fields& fields() const { return fields_; }
  const std::string& id() const { return fields_.id; }
  const std::string& name() const { return fields_.name; }
  const std::optional<std::string>& description() const { return fields_.description; }
  std::int64_t colorIndex() const { return fields_.colorIndex; }
  const std::vector<BoardColumn>& columns() const { return fields_.columns; }
  const DateTime& createdAt() const { return fields_.createdAt; }
  const std::optional<std::string>& doneColumnId() const { return fields_.doneColumnId; }
  const std::optional<std::string>& spaceId() const { return fields_.spaceId; }
  bool isFavorite() const { return fields_.isFavorite; }
  const std::optional<std::string>& folderId() const { return fields_.folderId; }

 private:
  Fields fields_;
};

// "spaceId" comes before "doneColumnId" here, unlike the field order of the stored form.
nlohmann::ordered_json boardToJson(const Board& board);
// Throws JsonReadError; "columns" is required.
Board boardFromJson(const nlohmann::ordered_json& json);

}  // namespace velmora
