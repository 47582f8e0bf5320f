#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmora {

// Today's local date as "YYYY-MM-DD".
std::string usageDayKey();

// The counts of named actions of one day, kept in memory only. One instance per process,
// installed by start-up; until then trackUsage counts nothing.
class UsageReporter {
 public:
  // Counts one occurrence of the name; the first count fixes the day the counts belong to.
  void recordUsage(std::string_view name);

  // Names in the order of their first count.
  const std::vector<std::pair<std::string, std::int64_t>>& counts() const { return counts_; }
  std::int64_t countOf(std::string_view name) const;
  const std::optional<std::string>& day() const { return day_; }

 private:
  std::vector<std::pair<std::string, std::int64_t>> counts_;
  std::optional<std::string> day_;
};

// Makes the reporter the process-wide one (none removes it) and gives back the one before.
std::unique_ptr<UsageReporter> installUsageReporter(std::unique_ptr<UsageReporter> reporter);
// The process-wide reporter, or null.
UsageReporter* usageReporter();

// Counts one use of the name on the process-wide reporter; does nothing without one and never
// throws towards the caller, since counting must not stop the action being counted.
void trackUsage(std::string_view name) noexcept;

}  // namespace velmora
