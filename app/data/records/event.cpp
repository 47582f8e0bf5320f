/*
 * Builds changed copies of an event and carries it between its record and JSON. Since copies of an
 * event share one const set of fields, a change never touches that set: copyWith clones the
 * fields, edits the clone and wraps it in a new Event. What Changes does not list, such as the
 * title or the recurrence, is carried over.
 */
#include "app/data/records/event.h"

#include "app/data/records/field_changes.h"
#include "app/data/records/json_fields.h"

namespace velmora {

Event Event::copyWith(Changes changes) const {
  // Dereferencing copies the whole record, strings and tags included; copying the pointer alone
  // would leave the fields const and shared.
  Fields f = *fields_;
  replaceIfGiven(f.startDate, changes.startDate);
  replaceIfGiven(f.endDate, changes.endDate);
  replaceIfGiven(f.category, changes.category);
  replaceIfGiven(f.colorIndex, changes.colorIndex);
  replaceIfGiven(f.isPinned, changes.isPinned);
  // For pinnedWeekday, and spaceId below, none means keep: a change can set either but not empty
  // it.
  replaceIfGiven(f.pinnedWeekday, changes.pinnedWeekday);
  replaceIfGiven(f.tags, changes.tags);
  replaceIfGiven(f.sortOrder, changes.sortOrder);
  replaceIfGiven(f.spaceId, changes.spaceId);
  return Event(std::move(f));
}

Json eventToJson(const Event& event) {
  // Optional fields keep their key and pass through jsonOrNull, so the object has the same keys
  // whatever the event holds.
  return {
      {"id", event.id()},
      {"title", event.title()},
      {"description", jsonOrNull(event.description())},
      {"startDate", jsonDateTime(event.startDate())},
      {"endDate", jsonDateTime(event.endDate())},
      {"startTime", jsonOrNull(event.startTime())},
      {"endTime", jsonOrNull(event.endTime())},
      {"category", event.category()},
      {"colorIndex", event.colorIndex()},
      {"reminder", jsonOrNull(event.reminder())},
      {"isAllDay", event.isAllDay()},
      {"recurrence", jsonOrNull(event.recurrence())},
      {"isPinned", event.isPinned()},
      {"pinnedWeekday", jsonOrNull(event.pinnedWeekday())},
      {"tags", event.tags()},
      {"sortOrder", event.sortOrder()},
      {"spaceId", jsonOrNull(event.spaceId())},
  };
}

Event eventFromJson(const Json& json) {
  const JsonFields in(json);
  return Event({
      .id = in.requiredText("id"),
      .title = in.requiredText("title"),
      .description = in.optionalText("description"),
      .startDate = in.requiredDateTime("startDate"),
      .endDate = in.requiredDateTime("endDate"),
      .startTime = in.optionalText("startTime"),
      .endTime = in.optionalText("endTime"),
      .category = in.textOr("category", "personal"),
      .colorIndex = in.integerOr("colorIndex", 0),
      .reminder = in.optionalText("reminder"),
      .isAllDay = in.flagOr("isAllDay", false),
      .recurrence = in.optionalText("recurrence"),
      .isPinned = in.flagOr("isPinned", false),
      .pinnedWeekday = in.optionalInteger("pinnedWeekday"),
      .tags = in.textList("tags"),
      .sortOrder = 0.0,  // written, but never read back
      .spaceId = in.optionalText("spaceId"),
  });
}

}  // namespace velmora
