#pragma once

#include <functional>
#include <memory>
#include <string_view>

namespace velmora {

class UsageReporter;

// Counts one use of the name on the process's usage reporter. Does nothing while there is none:
// before start-up made it, and in a process that lost the single-instance lock. Never fails
// towards the caller and never waits for an upload: counting must not break the action it counts.
void trackUsage(std::string_view name) noexcept;

// The process's usage reporter; null until start-up installs one. It lives until the process
// ends; installing another replaces it (and an empty pointer removes it).
UsageReporter* usageReporter();
void installUsageReporter(std::unique_ptr<UsageReporter> reporter);

// The exit-request handler: uploads what the reporter holds, waits for that upload (an upload
// already running included) at most one request time-out in all, then answers that the
// application may exit. It never refuses an exit.
void flushUsageOnExit(std::function<void(bool mayExit)> answer);

}  // namespace velmora
