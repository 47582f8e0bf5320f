#pragma once

#include <functional>
#include <string>

#include "app/update/check/own_app_version.h"
#include "app/update/gate/version_gate.h"

namespace velmora {

// The minimum-version gate of the start, from the deadline record of the data folder alone (no
// network): logs "Fassung <version> ist abgelaufen - gesperrt" once when it is blocked. Any
// failure logs "Fassungspruefung beim Start fehlgeschlagen: <error>" and counts as ok, so that a
// broken check never keeps the program from starting. The root view takes the result as its
// start gate.
VersionGate evaluateGuardedStartGate(const std::function<std::string()>& ownVersion = ownAppVersion);

}  // namespace velmora
