#pragma once

#include <optional>
#include <vector>

#include "app/data/records/date_time.h"
#include "app/data/records/task.h"
#include "app/model/weekplan/calendar/calendar_date.h"

namespace velmora {

// Set and before local midnight of today: due yesterday or earlier.
bool isDeadlineOverdue(const std::optional<DateTime>& deadline, const DateTime& now);
// Set and on today's local date, at whatever time.
bool isDeadlineToday(const std::optional<DateTime>& deadline, const DateTime& now);

// The open tasks (of every board) whose deadline falls on the day, in list order.
std::vector<Task> deadlineTasksFor(const std::vector<Task>& tasks, CalendarDate day);

}  // namespace velmora
