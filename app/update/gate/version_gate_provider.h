#pragma once

#include "app/core/state_container.h"
#include "app/update/gate/version_gate.h"
#include "app/update/update_controller_provider.h"

namespace velmora {

// The gate of the update controller's state, for the root view next to its start gate: ok until
// this run's version check finds otherwise. The first read makes the controller, which checks.
inline const Provider<VersionGate> versionGateProvider{
    [](Ref& ref) { return ref.watch(updateControllerProvider).gate; }};

}  // namespace velmora
