/*
 * Runs the version check inside a catch-all, so that an exception ends in a log line and an open
 * gate.
 */
#include "app/shell/startup/start_gate.h"

#include "app/platform/data_folder.h"
#include "app/platform/log_file.h"
#include "app/update/gate/evaluate_version_gate.h"

namespace velmora {

VersionGate evaluateGuardedStartGate(const std::function<std::string()>& ownVersion) {
  try {
    // Reading the version is inside the try as well, so its failure also leads to ok.
    const std::string version = ownVersion();
    VersionGate gate = evaluateStartGate(version, resolveDataFolder());
    if (gate.isBlocked()) logInfo("Fassung " + version + " ist abgelaufen - gesperrt");
    return gate;
  } catch (const std::exception& error) {
    logInfo(std::string("Fassungspruefung beim Start fehlgeschlagen: ") + error.what());
  } catch (...) {
    logInfo("Fassungspruefung beim Start fehlgeschlagen: unknown error");
  }
  // Both catch blocks fall through to here.
  return VersionGate::ok();
}

}  // namespace velmora
