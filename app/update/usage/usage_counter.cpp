#include "app/update/usage/usage_counter.h"

#include <string>

#include "app/data/records/date_time.h"

namespace velmora {
namespace {

struct UsageDay {
  std::string day;
  std::map<std::string, std::int64_t> counts;
};

UsageDay& usageDay() {
  static UsageDay day;
  return day;
}

std::string todayKey() {
  const DateTimeFields f = DateTime::now().fields();
  return std::to_string(f.year) + "-" + std::to_string(f.month) + "-" + std::to_string(f.day);
}

// A new day starts with no counts.
UsageDay& currentDay() {
  UsageDay& day = usageDay();
  std::string today = todayKey();
  if (day.day != today) {
    day.day = std::move(today);
    day.counts.clear();
  }
  return day;
}

}  // namespace

void trackUsage(std::string_view name) noexcept {
  try {
    ++currentDay().counts[std::string(name)];
  } catch (...) {
    // Out of memory or a clock failure: the count is lost, the action goes on.
  }
}

std::map<std::string, std::int64_t> usageCountsToday() { return currentDay().counts; }

}  // namespace velmora
