#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/data/records/category.h"
#include "app/data/records/date_time.h"
#include "app/data/records/event.h"

namespace velmora {

// The event dialog's form while it is open. The title lives in its text field and is handed to
// the save; the description has no field and is only carried through.
struct EventDialogState {
  std::string description;
  DateTime startDate;
  DateTime endDate;
  std::optional<std::string> startTime;
  std::optional<std::string> endTime;
  std::optional<std::string> category;
  std::int64_t colorIndex = 0;
  std::string reminder = "none";
  bool isPinned = false;
  std::int64_t newCategoryColorIndex = 0;
  std::optional<std::string> hoveredCategoryId;
};

// The form for editing `event`, or for a new event on `day` (at that very moment), or else now.
EventDialogState initialEventDialogState(const std::optional<Event>& event, const std::optional<DateTime>& day,
                                         const DateTime& now);

// Selects the first category while none is selected; says whether it did.
bool selectDefaultCategory(EventDialogState& state, const std::vector<Category>& categories);

// Before a category is deleted: a selected one gives way to the first other category, or to none.
void releaseDeletedCategory(EventDialogState& state, const std::string& deletedId,
                            const std::vector<Category>& categories);

// The event the save stores, none for an empty title. The title is taken as typed: blanks are a
// title. A new event gets an empty id and space; the holder gives it both.
std::optional<Event> eventFromDialog(const EventDialogState& state, const std::string& title,
                                     const std::optional<Event>& edited);

}  // namespace velmora
