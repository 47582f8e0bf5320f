#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "app/data/records/date_time.h"
#include "app/data/records/insertion_ordered_map.h"

namespace velmora {

// The counts of one day, kept in the box "stats" under its id. Only tasksCompleted ever changes;
// the other counts keep what they were built with.
class DailyStats {
 public:
  struct Fields {
    std::string id;
    DateTime date;
    std::int64_t tasksCompleted = 0;
    std::int64_t focusMinutes = 0;
    std::int64_t eventsAttended = 0;
    IntegerMap categoryBreakdown{};
  };

  // The count is always replaced, so it must be given.
  struct Changes {
    std::int64_t tasksCompleted;
  };

  explicit DailyStats(Fields fields) : fields_(std::move(fields)) {}

  DailyStats copyWith(Changes changes) const;

  const Fields& fields() const { return fields_; }
  const std::string& id() const { return fields_.id; }
  const DateTime& date() const { return fields_.date; }
  std::int64_t tasksCompleted() const { return fields_.tasksCompleted; }
  std::int64_t focusMinutes() const { return fields_.focusMinutes; }
  std::int64_t eventsAttended() const { return fields_.eventsAttended; }
  const IntegerMap& categoryBreakdown() const {
    return fields_.categoryBreakdown;
  }

 private:
  Fields fields_;
};

// Written only.
nlohmann::ordered_json dailyStatsToJson(const DailyStats& stats);

}  // namespace velmora
