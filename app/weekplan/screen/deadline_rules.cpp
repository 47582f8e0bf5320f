/*
 * Judges deadlines by local calendar day and not by the hour: with today as the reference, a
 * deadline at 00:00 today is not overdue yet, while one at 23:59 yesterday is.
 */
#include "app/weekplan/screen/deadline_rules.h"

namespace velmora {

bool isDeadlineOverdue(const std::optional<DateTime>& deadline, const DateTime& now) {
  return deadline && *deadline < atLocalTime(localDateOf(now), 0, 0);
}

bool isDeadlineToday(const std::optional<DateTime>& deadline, const DateTime& now) {
  return deadline && localDateOf(*deadline) == localDateOf(now);
}

std::vector<Task> deadlineTasksFor(const std::vector<Task>& tasks, CalendarDate day) {
  std::vector<Task> due;
  for (const Task& task : tasks) {
    if (task.deadline() && !task.completedAt() && localDateOf(*task.deadline()) == day) due.push_back(task);
  }
  return due;
}

}  // namespace velmora
