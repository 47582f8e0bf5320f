/*
 * Finds, creates and updates the statistics record of a calendar day. Days are matched by their
 * key text rather than by record id, since the ids are freshly generated.
 */
#include "app/data/repositories/daily_stats_repository.h"

#include "app/data/repositories/box_accessors.h"

namespace velmora {

std::string DailyStatsRepository::statsDayKey(const DateTime& date) {
  const DateTimeFields fields = date.fields();
  return std::to_string(fields.year) + "-" + std::to_string(fields.month) + "-" +
         std::to_string(fields.day);
}

std::optional<DailyStats> DailyStatsRepository::statsOfDay(const DateTime& date) const {
  const std::string day = statsDayKey(date);
  // Each stored date is keyed in its own zone, so a record matches by calendar day, whatever its
  // time of day.
  return findRecord(statsBox, [&](const DailyStats& stats) { return statsDayKey(stats.date()) == day; });
}

DailyStats DailyStatsRepository::getOrCreateDailyStats(const DateTime& date) const {
  if (std::optional<DailyStats> existing = statsOfDay(date)) return *existing;
  const DateTimeFields day = date.fields();
  DailyStats stats({.id = newId(),
                    .date = DateTime::local({.year = day.year, .month = day.month, .day = day.day})});
  statsBox().put(stats);
  return stats;
}

void DailyStatsRepository::countCompletedTask(const DateTime& date) const {
  const DailyStats day = getOrCreateDailyStats(date);
  // The first completion of a day writes twice: the new record with 0, then its copy with 1.
  statsBox().put(day.copyWith({.tasksCompleted = day.tasksCompleted() + 1}));
}

}  // namespace velmora
