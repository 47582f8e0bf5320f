#pragma once

#include <chrono>

namespace velmora::engine {
class AppEngine;
}  // namespace velmora::engine

namespace velmora {

inline constexpr std::chrono::minutes kUsageTimerInterval{15};

// The usage counts' part of the start, once the single-instance lock is won: the process's usage
// reporter for the built-in service address, a timer that sends its counts when they are due,
// and the exit-request handler that sends them before the application ends. The timer is never
// stopped; it is named "usageTimer".
void startUsageReporting(engine::AppEngine& engine);

}  // namespace velmora
