#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/data/records/checklist.h"
#include "app/data/records/comment.h"
#include "app/data/records/date_time.h"

namespace velmora {

class UuidGenerator;

// The body of a new card, read and type-checked whole, list elements included, before anything
// is stored: a malformed element raises ApiHandlerError and leaves no half-made card behind.
struct NewTaskRequest {
  struct ChecklistDraft {
    std::string title;
    std::vector<std::pair<std::string, bool>> items;  // title and done
  };

  std::optional<std::string> title;
  std::optional<std::string> columnId;
  std::optional<DateTime> deadline;  // a text that does not parse gives none
  std::optional<std::string> description;
  std::string priority;
  std::vector<std::string> tags;
  std::vector<ChecklistDraft> checklists;
  std::vector<Comment> comments;  // ids and times made already, for the card's id

  // Checklists and items get new version-4 ids, so two of one title stay apart.
  std::vector<Checklist> makeChecklists(const UuidGenerator& ids) const;
  // The comments with the ids of the new card: its id, "-c" and the position.
  std::vector<Comment> commentsFor(const std::string& taskId) const;
};

// "now" is the time that each comment's "hoursAgo" counts back from.
NewTaskRequest readNewTaskRequest(const nlohmann::ordered_json& body, const DateTime& now);

}  // namespace velmora
