#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/data/records/checklist.h"
#include "app/data/records/checklist_item.h"
#include "app/data/records/comment.h"
#include "app/data/records/date_time.h"

namespace velmora {

// A card of a board, kept in the box "tasks" under its id.
class Task {
 public:
  struct Fields {
    std::string id;
    std::string title;
    std::optional<std::string> description;
    std::string boardId;
    std::string columnId;
    std::string priority;  // "low", "medium" or "high"
    std::optional<DateTime> deadline;
    DateTime createdAt;
    std::optional<DateTime> completedAt{};  // none while the card is open
    std::vector<std::string> tags;          // ids of the labels on the card
    std::vector<ChecklistItem> subtasks;
    std::int64_t order;                     // position in the column, ascending
    std::vector<Comment> comments{};
    std::vector<Checklist> checklists{};
    // The column before completion; set and cleared together with completedAt.
    std::optional<std::string> previousColumnId{};
  };

  // A set clear flag empties its field, whatever value is given beside it.
  struct Changes {
    std::optional<std::string> title{};
    std::optional<std::string> description{};
    bool clearDescription = false;
    std::optional<std::string> columnId{};
    std::optional<std::string> priority{};
    std::optional<DateTime> deadline{};
    bool clearDeadline = false;
    std::optional<DateTime> completedAt{};
    bool clearCompletedAt = false;
    std::optional<std::string> previousColumnId{};
    bool clearPreviousColumnId = false;
    std::optional<std::vector<std::string>> tags{};
    std::optional<std::vector<ChecklistItem>> subtasks{};
    std::optional<std::int64_t> order{};
    std::optional<std::vector<Comment>> comments{};
    std::optional<std::vector<Checklist>> checklists{};
  };

  explicit Task(Fields fields) : fields_(std::make_shared<const Fields>(std::move(fields))) {}
  // Copies share the fields, which never change, so a board's thousands of cards copy in a
  // moment. A move leaves a whole card behind: the move constructor shares, and the move
  // assignment swaps, so a list that shifts its cards to make room moves pointers without
  // touching a record.
  Task(const Task&) = default;
  Task(Task&& other) noexcept : fields_(other.fields_) {}
  Task& operator=(const Task&) = default;
  Task& operator=(Task&& other) noexcept {
    fields_.swap(other.fields_);
    return *this;
  }

  Task copyWith(Changes changes) const;

  const Fields& fields() const { return *fields_; }
  const std::string& id() const { return fields_->id; }
  const std::string& title() const { return fields_->title; }
  const std::optional<std::string>& description() const { return fields_->description; }
  const std::string& boardId() const { return fields_->boardId; }
  const std::string& columnId() const { return fields_->columnId; }
  const std::string& priority() const { return fields_->priority; }
  const std::optional<DateTime>& deadline() const { return fields_->deadline; }
  const DateTime& createdAt() const { return fields_->createdAt; }
  const std::optional<DateTime>& completedAt() const { return fields_->completedAt; }
  const std::vector<std::string>& tags() const { return fields_->tags; }
  const std::vector<ChecklistItem>& subtasks() const { return fields_->subtasks; }
  std::int64_t order() const { return fields_->order; }
  const std::vector<Comment>& comments() const { return fields_->comments; }
  const std::vector<Checklist>& checklists() const { return fields_->checklists; }
  const std::optional<std::string>& previousColumnId() const { return fields_->previousColumnId; }

 private:
  std::shared_ptr<const Fields> fields_;
};

// "previousColumnId" is the tenth key, between "completedAt" and "tags".
nlohmann::ordered_json taskToJson(const Task& task);
// Throws JsonReadError.
Task taskFromJson(const nlohmann::ordered_json& json);

}  // namespace velmora
