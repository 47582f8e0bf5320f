#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "app/core/state_container.h"
#include "app/data/records/date_time.h"
#include "app/platform/service_address.h"
#include "app/model/presence/live_timers.h"
#include "app/model/service/sync_intervals.h"
#include "app/model/service/sync_server_limits.h"

namespace velmora {

// Where the service lives, how long its requests may take and what time it is. The program uses
// the built-in values; tests override the provider to point everything at their fakes.
struct ServiceSettings {
  std::string baseAddress = serviceBaseAddress();
  SyncServerLimits syncLimits{};
  SyncIntervals syncIntervals{};
  // Each request to the e-mail code service, answer included.
  std::chrono::milliseconds codeServiceLimit{12'000};
  std::function<DateTime()> clock = &DateTime::now;
  // The reconnect, ping and throttle timers of the live connection; empty: the event loop's.
  LiveTimerFactory liveTimers{};

  std::string defaultSyncAddress() const { return syncAddressOf(baseAddress); }
  std::string codeServiceAddress() const { return codeServiceAddressOf(baseAddress); }
};

inline const Provider<ServiceSettings> serviceSettingsProvider{[](Ref&) { return ServiceSettings{}; }};

}  // namespace velmora
