/*
 * Counts uses by name in the one installed reporter of the process; while none is installed,
 * trackUsage does nothing.
 */
#include "app/update/usage/usage_reporter.h"

#include <cstdio>

#include "app/data/records/date_time.h"

namespace velmora {

namespace {
std::unique_ptr<UsageReporter>& installedReporter() {
  static std::unique_ptr<UsageReporter> reporter;
  return reporter;
}
}  // namespace

std::string usageDayKey() {
  // The local day, padded to two digits: month 3 and day 7 become 03 and 07.
  const DateTimeFields today = DateTime::now().toLocal().fields();
  char text[32];
  std::snprintf(text, sizeof text, "%d-%02d-%02d", today.year, today.month, today.day);
  return text;
}

void UsageReporter::recordUsage(std::string_view name) {
  // Only the first count sets the day; later ones leave it as it is.
  if (!day_) day_ = usageDayKey();
  for (auto& [counted, count] : counts_) {
    if (counted == name) {
      ++count;
      return;
    }
  }
  counts_.emplace_back(std::string(name), 1);
}

std::int64_t UsageReporter::countOf(std::string_view name) const {
  for (const auto& [counted, count] : counts_) {
    if (counted == name) return count;
  }
  return 0;
}

std::unique_ptr<UsageReporter> installUsageReporter(std::unique_ptr<UsageReporter> reporter) {
  // After the swap the caller owns the former reporter, and pointers from usageReporter() to it
  // last only as long as it does. Passing null uninstalls.
  std::swap(installedReporter(), reporter);
  return reporter;
}

UsageReporter* usageReporter() { return installedReporter().get(); }

void trackUsage(std::string_view name) noexcept {
  try {
    if (UsageReporter* reporter = usageReporter()) reporter->recordUsage(name);
  } catch (...) {
    // Out of memory while counting: the action goes ahead uncounted.
  }
}

}  // namespace velmora
