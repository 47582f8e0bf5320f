/*
 * Copies a day's counts with a new completed-task count and writes them as JSON, the category
 * breakdown as a nested object.
 */
#include "app/data/records/daily_stats.h"

#include "app/data/records/json_fields.h"

namespace velmora {

DailyStats DailyStats::copyWith(Changes changes) const {
  Fields f = fields_;
  f.tasksCompleted = changes.tasksCompleted;
  return DailyStats(std::move(f));
}

Json dailyStatsToJson(const DailyStats& stats) {
  // Starting from an object makes a day without categories come out as {} instead of null.
  Json breakdown = Json::object();
  for (const auto& [category, count] : stats.categoryBreakdown()) breakdown[category] = count;
  return {
      {"id", stats.id()},
      {"date", jsonDateTime(stats.date())},
      {"tasksCompleted", stats.tasksCompleted()},
      {"focusMinutes", stats.focusMinutes()},
      {"eventsAttended", stats.eventsAttended()},
      {"categoryBreakdown", std::move(breakdown)},
  };
}

}  // namespace velmora
