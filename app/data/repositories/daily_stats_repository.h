#pragma once

#include <optional>
#include <string>

#include "app/data/records/daily_stats.h"
#include "app/data/records/date_time.h"
#include "app/data/repositories/repository_base.h"

namespace velmora {

// The counts per day, in the box "stats".
class DailyStatsRepository : public RepositoryBase {
 public:
  using RepositoryBase::RepositoryBase;

  // Year, month and day of the date in its own zone, without leading zeros: "2025-3-5".
  static std::string statsDayKey(const DateTime& date);
  // The first record, in box order, of the same day key; none also when the box is not open.
  std::optional<DailyStats> statsOfDay(const DateTime& date) const;
  // The record of that day, made (dated local midnight, every count 0) and stored when none is.
  DailyStats getOrCreateDailyStats(const DateTime& date) const;
  // One more task completed on that day.
  void countCompletedTask(const DateTime& date) const;
};

}  // namespace velmora
