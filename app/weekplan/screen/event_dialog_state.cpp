/*
 * Carries an event into the dialog's form and back out again. initialEventDialogState fills the
 * form, selectDefaultCategory and releaseDeletedCategory change category and colour together, and
 * eventFromDialog builds the event to store. What the form lacks, such as tags, recurrence and
 * sort order, is copied from the edited event, so the save must be given the event that filled the
 * form.
 */
#include "app/weekplan/screen/event_dialog_state.h"

#include "app/model/weekplan/calendar/calendar_date.h"

namespace velmora {

EventDialogState initialEventDialogState(const std::optional<Event>& event, const std::optional<DateTime>& day,
                                         const DateTime& now) {
  EventDialogState state;
  if (event) {
    state.description = event->description().value_or("");
    state.startDate = event->startDate();
    state.endDate = event->endDate();
    state.startTime = event->startTime();
    state.endTime = event->endTime();
    state.category = event->category();
    state.colorIndex = event->colorIndex();
    // The form writes a missing reminder as "none"; eventFromDialog turns that word back into no
    // value.
    state.reminder = event->reminder().value_or("none");
    state.isPinned = event->isPinned();
    return state;
  }
  state.startDate = day.value_or(now);
  state.endDate = state.startDate;
  return state;
}

bool selectDefaultCategory(EventDialogState& state, const std::vector<Category>& categories) {
  if (state.category || categories.empty()) return false;
  state.category = categories.front().id();
  state.colorIndex = categories.front().colorIndex();
  return true;
}

void releaseDeletedCategory(EventDialogState& state, const std::string& deletedId,
                            const std::vector<Category>& categories) {
  if (state.category != deletedId) return;
  for (const Category& category : categories) {
    // This runs before the deletion, so the list can still hold the deleted category and it has to
    // be passed over.
    if (category.id() == deletedId) continue;
    state.category = category.id();
    state.colorIndex = category.colorIndex();
    return;
  }
  // The colour stays as it was. If nothing else is selected before the save, eventFromDialog
  // stores the category as "personal".
  state.category.reset();
}

std::optional<Event> eventFromDialog(const EventDialogState& state, const std::string& title,
                                     const std::optional<Event>& edited) {
  if (title.empty()) return std::nullopt;
  std::optional<std::int64_t> pinnedWeekday;
  if (state.isPinned) {
    // An event that was pinned already keeps its weekday even if its start date was changed. A
    // newly pinned one takes the weekday of its start date in local time.
    if (edited && edited->isPinned() && edited->pinnedWeekday()) {
      pinnedWeekday = edited->pinnedWeekday();
    } else {
      pinnedWeekday = weekdayOf(localDateOf(state.startDate));
    }
  }
  return Event({.id = edited ? edited->id() : "",
                .title = title,
                .description = state.description.empty() ? std::nullopt : std::optional(state.description),
                .startDate = state.startDate,
                .endDate = state.endDate,
                .startTime = state.startTime,
                .endTime = state.endTime,
                .category = state.category.value_or("personal"),
                .colorIndex = state.colorIndex,
                .reminder = state.reminder == "none" ? std::nullopt : std::optional(state.reminder),
                .isAllDay = edited ? edited->isAllDay() : false,
                .recurrence = edited ? edited->recurrence() : std::nullopt,
                .isPinned = state.isPinned,
                .pinnedWeekday = pinnedWeekday,
                .tags = edited ? edited->tags() : std::vector<std::string>{},
                .sortOrder = edited ? edited->sortOrder() : 0.0,
                .spaceId = edited ? edited->spaceId() : std::nullopt});
}

}  // namespace velmora
