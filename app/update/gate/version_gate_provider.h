#pragma once

#include "app/core/state_container.h"
#include "app/update/gate/version_gate.h"

namespace velmora {

// The gate after this run's version check, for the root view next to its start gate. It is ok
// until a check finds otherwise; no check runs until the update controller holds it.
inline const Provider<VersionGate> versionGateProvider{[](Ref&) { return VersionGate::ok(); }};

}  // namespace velmora
