#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "app/data/records/event.h"
#include "app/model/weekplan/calendar/calendar_date.h"
#include "tests/support/scoped_environment.h"

namespace velmora::testing {

// Sets TZ for one test; the C library rereads the old zone afterwards.
class LocalZone {
 public:
  explicit LocalZone(const char* zone) {
    environment_.set("TZ", std::string(zone));
    ::tzset();
  }

 private:
  // Declared first so it runs last, once the old TZ is back.
  struct ReloadZone {
    ~ReloadZone() { ::tzset(); }
  } reloadZone_;
  ScopedEnvironment environment_;
};

// A one-hour event on the date at the wall-clock time; untimed unless startTime is given.
inline Event eventAt(const std::string& id, CalendarDate date, int hour, int minute,
                     std::optional<std::string> startTime = std::nullopt,
                     double sortOrder = 0.0) {
  const DateTime start = atLocalTime(date, hour, minute);
  return Event({.id = id,
                .title = "Event " + id,
                .description = std::nullopt,
                .startDate = start,
                .endDate = atLocalTime(date, hour + 1, minute),
                .startTime = startTime,
                .endTime = std::nullopt,
                .category = "",
                .colorIndex = 0,
                .isAllDay = false,
                .sortOrder = sortOrder});
}

inline std::vector<std::string> idsOf(const std::vector<Event>& events) {
  std::vector<std::string> ids;
  for (const Event& event : events) ids.push_back(event.id());
  return ids;
}

}  // namespace velmora::testing
