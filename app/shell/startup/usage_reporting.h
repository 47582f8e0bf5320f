#pragma once

#include <chrono>

namespace velmora::engine {
class AppEngine;
}  // namespace velmora::engine

namespace velmora {

class StateContainer;

inline constexpr std::chrono::minutes kUsageTimerInterval{15};

// The usage counts' part of the start, once the single-instance lock is won: the usage reporter
// of the process's container (which lives until the process ends) for the built-in service
// address, put there before its first read, a timer that sends its counts when they are due,
// and the exit-request handler that sends them before the application ends. The timer is never
// stopped; it is named "usageTimer".
void startUsageReporting(engine::AppEngine& engine, StateContainer& container);

}  // namespace velmora
