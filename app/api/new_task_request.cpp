/*
 * Turns the JSON body of a new card into typed drafts, and these into the checklists and comments
 * to store. Reading comes first and stores nothing, so a throw on a bad element has nothing to
 * undo. Ids come last: those of checklists are drawn from a generator, those of comments are built
 * from the card's id, which must be known by then.
 */
#include "app/api/new_task_request.h"

#include <limits>

#include "app/api/body_keys.h"
#include "app/api/route_support.h"
#include "app/core/uuid_generator.h"

namespace velmora {
namespace {

using nlohmann::ordered_json;

constexpr std::int64_t kMicrosecondsPerHour = 3'600'000'000;

// A title that must be there for the element to be read at all.
std::string requiredText(const ordered_json& element, std::string_view key) {
  std::optional<std::string> text = textKey(element, key);
  if (!text) throw ApiHandlerError("A list element lacks its \"" + std::string(key) + "\".");
  return std::move(*text);
}

// The checklist and each of its items need a title, and one missing title throws for the whole
// body. An item without "done" starts as not done.
NewTaskRequest::ChecklistDraft readChecklist(const ordered_json& element) {
  const ordered_json& checklist = objectElement(element, "checklists");
  NewTaskRequest::ChecklistDraft draft{.title = requiredText(checklist, "title"), .items = {}};
  for (const ordered_json& itemElement : listKey(checklist, "items")) {
    const ordered_json& item = objectElement(itemElement, "items");
    draft.items.emplace_back(requiredText(item, "title"), flagKey(item, "done").value_or(false));
  }
  return draft;
}

// hoursAgo before now; a count that leaves the range of stored times is an error of the body.
DateTime hoursBefore(const DateTime& now, std::int64_t hoursAgo) {
  constexpr std::int64_t kMaxHours = DateTime::kMaxMicroseconds / kMicrosecondsPerHour;
  const std::int64_t at = now.microsecondsSinceEpoch();
  // Tested before the multiplication, which could overflow for a huge count. Negative counts
  // within the bound pass and give a time after now.
  if (hoursAgo > kMaxHours || hoursAgo < -kMaxHours) throw ApiHandlerError("\"hoursAgo\" is out of range.");
  const std::int64_t created = at - hoursAgo * kMicrosecondsPerHour;
  // A count within the bound can still leave the range once it is taken from now, so the result is
  // tested too. For example, 2 hours take 7,200,000,000 microseconds off now.
  if (created > DateTime::kMaxMicroseconds || created < -DateTime::kMaxMicroseconds) {
    throw ApiHandlerError("\"hoursAgo\" is out of range.");
  }
  return DateTime::fromMicrosecondsSinceEpoch(created, false);
}

// The id stays empty here, as the card has none yet; commentsFor fills it in. Without "hoursAgo"
// the comment counts as written one hour before now.
Comment readComment(const ordered_json& element, const DateTime& now) {
  const ordered_json& comment = objectElement(element, "comments");
  std::string text = requiredText(comment, "text");
  const std::int64_t hoursAgo = wholeNumberKey(comment, "hoursAgo").value_or(1);
  return Comment(Comment::Fields{.id = std::string(), .text = std::move(text), .createdAt = hoursBefore(now, hoursAgo)});
}

}  // namespace

// An absent title or column stays none instead of throwing, so the caller has to decide what that
// means. Only the priority and the tags get their defaults here: "medium" and an empty list.
NewTaskRequest readNewTaskRequest(const ordered_json& body, const DateTime& now) {
  NewTaskRequest request;
  request.title = textKey(body, "title");
  request.columnId = textKey(body, "columnId");
  if (const std::optional<std::string> deadline = textKey(body, "deadline")) request.deadline = parseApiDate(*deadline);
  request.description = textKey(body, "description");
  request.priority = textKey(body, "priority").value_or("medium");
  request.tags = nameListKey(body, "tags").value_or(std::vector<std::string>{});
  for (const ordered_json& element : listKey(body, "checklists")) request.checklists.push_back(readChecklist(element));
  for (const ordered_json& element : listKey(body, "comments")) request.comments.push_back(readComment(element, now));
  return request;
}

// Copies out of the drafts and leaves them unchanged, so a second call gives the same titles and
// done flags under other ids.
std::vector<Checklist> NewTaskRequest::makeChecklists(const UuidGenerator& ids) const {
  std::vector<Checklist> made;
  made.reserve(checklists.size());
  for (const ChecklistDraft& draft : checklists) {
    std::vector<ChecklistItem> items;
    items.reserve(draft.items.size());
    for (const auto& [title, done] : draft.items) {
      items.emplace_back(ChecklistItem::Fields{.id = ids.newUuidV4(), .title = title, .isCompleted = done});
    }
    made.emplace_back(Checklist::Fields{.id = ids.newUuidV4(), .title = draft.title, .items = std::move(items)});
  }
  return made;
}

std::vector<Comment> NewTaskRequest::commentsFor(const std::string& taskId) const {
  std::vector<Comment> made;
  made.reserve(comments.size());
  for (std::size_t position = 0; position < comments.size(); ++position) {
    Comment::Fields fields = comments[position].fields();
    // The position keeps the ids of one card's comments apart: for the card "t1", two comments get
    // "t1-c0" and "t1-c1". Text and time stay as they were read.
    fields.id = taskId + "-c" + std::to_string(position);
    made.emplace_back(std::move(fields));
  }
  return made;
}

}  // namespace velmora
