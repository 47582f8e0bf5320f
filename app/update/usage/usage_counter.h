#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace velmora {

// Counts one use of the name for the current local day, in memory for this process. Never
// fails towards the caller: counting must not break the action it counts.
void trackUsage(std::string_view name) noexcept;

// The counts of the current local day (name to count); empty on a day without counts.
std::map<std::string, std::int64_t> usageCountsToday();

}  // namespace velmora
