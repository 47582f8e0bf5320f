/*
 * Holds a checklist record without setters: accessors return const references into it, and a
 * change means building another record with copyWith. Those references last only as long as the
 * record.
 */
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/data/records/checklist_item.h"

namespace velmora {

// A named list of items inside a task.
class Checklist {
 public:
  struct Fields {
    std::string id;
    std::string title;
    std::vector<ChecklistItem> items;
  };

  // An empty vector in items is a given change and empties the list; leaving items out keeps it.
  // The id has no entry, so a copy keeps it.
  struct Changes {
    std::optional<std::string> title{};
    std::optional<std::vector<ChecklistItem>> items{};
  };

  explicit Checklist(Fields fields) : fields_(std::move(fields)) {}

  Checklist copyWith(Changes changes) const;

  const Fields& fields() const { return fields_; }
  const std::string& id() const { return fields_.id; }
  const std::string& title() const { return fields_.title; }
  const std::vector<ChecklistItem>& items() const { return fields_.items; }

 private:
  Fields fields_;
};

nlohmann::ordered_json checklistToJson(const Checklist& checklist);
// Throws JsonReadError.
Checklist checklistFromJson(const nlohmann::ordered_json& json);

}  // namespace velmora
