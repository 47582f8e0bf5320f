/*
 * Holds one mind map as a value that offers no setters. Callers build it from Fields, read it
 * through the accessors and get a changed version from copyWith, which returns a new object. The
 * JSON functions below convert the same fields for storage or exchange.
 */
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "app/data/records/date_time.h"
#include "app/data/records/field_changes.h"

namespace velmora {

// One mind map, kept in the box "brainstorms" under its id. The list sorts by `order`.
class Brainstorm {
 public:
  struct Fields {
    std::string id;
    std::string name;
    std::optional<std::string> description;
    std::int64_t colorIndex;
    DateTime createdAt;
    std::optional<std::string> folderId{};
    // A real number leaves room between neighbours: 1.5 fits between maps at 1.0 and 2.0 without
    // changing either.
    double order = 0.0;
    std::optional<std::string> spaceId{};  // none: the space "personal"
  };

  // The id, description, colour index and creation time are missing here, so a copy keeps them.
  struct Changes {
    std::optional<std::string> name{};
    std::optional<double> order{};
    std::optional<std::string> spaceId{};
    // Can also ask for removal from the folder, which a plain optional such as spaceId cannot
    // express.
    ReplaceOrClear<std::string> folderId{};
  };

  explicit Brainstorm(Fields fields) : fields_(std::move(fields)) {}

  Brainstorm copyWith(Changes changes) const;

  const Fields& fields() const { return fields_; }
  const std::string& id() const { return fields_.id; }
  const std::string& name() const { return fields_.name; }
  const std::optional<std::string>& description() const { return fields_.description; }
  std::int64_t colorIndex() const { return fields_.colorIndex; }
  const DateTime& createdAt() const { return fields_.createdAt; }
  const std::optional<std::string>& folderId() const { return fields_.folderId; }
  double order() const { return fields_.order; }
  const std::optional<std::string>& spaceId() const { return fields_.spaceId; }

 private:
  Fields fields_;
};

nlohmann::ordered_json brainstormToJson(const Brainstorm& brainstorm);
// Throws JsonReadError.
Brainstorm brainstormFromJson(const nlohmann::ordered_json& json);

}  // namespace velmora
