#pragma once

#include <optional>
#include <string>

#include "app/update/install/install_method.h"
#include "app/update/install/install_script.h"

namespace velmora {

// The install needs the installer script, which only Windows runs; elsewhere, and for paths that
// the script's "set" lines or the cmd line would misread, the method is nichtMoeglich with its
// reason.
InstallMethod detectInstallMethod(const InstallPlatform& platform);

// Writes the install script into the method's folder and gives the plan; any failure logs
// "Update vorbereiten fehlgeschlagen: <error>" and gives none. Never throws.
std::optional<InstallPlan> prepareInstallPlan(const std::string& packageFile, const InstallMethod& method,
                                              const InstallPlatform& platform);

// Writes the script as "velmora-update-<process id>.cmd" in the folder, replacing an older file of
// that name, and gives its path. Throws std::runtime_error on failure.
std::string writeInstallScript(const std::string& folder, std::int64_t processId);

}  // namespace velmora
