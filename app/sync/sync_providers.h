#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/core/state_container.h"
#include "app/data/providers/core_providers.h"
#include "app/data/providers/initial_values.h"
#include "app/model/service/service_settings.h"
#include "app/sync/sync_controller.h"

namespace velmora {

// A new controller for every storage generation: it reads the session of the profile that just
// opened. The old one is disposed with its generation.
inline const NotifierProvider<SyncController> syncControllerProvider{[](Ref& ref) {
  ref.watch(storageGenerationProvider);
  const ServiceSettings& settings = ref.read(serviceSettingsProvider);
  auto controller = std::make_unique<SyncController>(ref.container(), settings.defaultSyncAddress(),
                                                     settings.syncLimits, settings.syncIntervals);
  controller->initSyncController();
  return controller;
}};

// Set when the server rejected the session; the shell shows its dialog and resets it.
inline const StateProvider<bool> sessionEndedProvider{initialFalse};

// The name of a team space from which the user was removed; the shell shows it and resets it.
inline const StateProvider<std::optional<std::string>> removedFromSpaceProvider{
    [](Ref&) { return std::optional<std::string>(); }};

}  // namespace velmora
