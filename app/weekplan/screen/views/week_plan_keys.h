#pragma once

#include <optional>

#include "app/model/weekplan/calendar/calendar_date.h"

class QKeyEvent;
class QWidget;

namespace velmora {

class BlurredDialogRoute;
class StateContainer;

// The week plan's keys: Escape and Delete or Backspace on a selection, then the home shortcuts
// (undo, redo, select the week, copy, paste on the hovered day, duplicate, new event). It never
// marks the event as handled, so the frame's own shortcuts still see it.
void handleWeekPlanKey(QWidget* page, StateContainer& container, const QKeyEvent& event,
                       const std::optional<CalendarDate>& hoveredDay, CalendarDate weekStart);

// Asks "Delete <n> events?" ("Delete event?" for one); Delete snapshots the plan once and deletes
// the selected events, Cancel changes nothing.
BlurredDialogRoute* deleteSelectedEvents(QWidget* page, StateContainer& container);

}  // namespace velmora
