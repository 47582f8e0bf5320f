#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "app/core/state_container.h"

namespace velmora {

class UsageReporter;

// The container's usage reporter: the program's start-up puts one there (startUsageReporting),
// for the container that lives until the process ends; any other container has none.
inline const Provider<std::shared_ptr<UsageReporter>> usageReporterProvider{
    [](Ref&) { return std::shared_ptr<UsageReporter>(); }};

// Counts one use of the name on the container's usage reporter. Does nothing without one (a
// process that lost the single-instance lock, a container on its own). Never fails towards the
// caller and never waits for an upload: counting must not break the action it counts.
void trackUsage(StateContainer& container, std::string_view name) noexcept;

// The container's usage reporter, null when it has none.
UsageReporter* usageReporter(StateContainer& container);

// The exit-request handler: uploads what the container's reporter holds, waits for that upload
// (an upload already running included) at most one request time-out in all, then answers that
// the application may exit. It never refuses an exit.
void flushUsageOnExit(StateContainer& container, std::function<void(bool mayExit)> answer);

}  // namespace velmora
