#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace velmora {

// One item of a checklist, or one subtask of a task. A changed item is built anew.
class ChecklistItem {
 public:
  struct Fields {
    std::string id;
    std::string title;
    bool isCompleted;
  };

  explicit ChecklistItem(Fields fields) : fields_(std::move(fields)) {}

  const Fields& fields() const { return fields_; }
  const std::string& id() const { return fields_.id; }
  const std::string& title() const { return fields_.title; }
  bool isCompleted() const { return fields_.isCompleted; }

 private:
  Fields fields_;
};

nlohmann::ordered_json checklistItemToJson(const ChecklistItem& item);
// Throws JsonReadError.
ChecklistItem checklistItemFromJson(const nlohmann::ordered_json& json);

}  // namespace velmora
