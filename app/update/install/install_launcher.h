#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/update/install/install_method.h"

namespace velmora {

// One process to start without waiting for it. On Windows a native command line, when given,
// goes to the process as it stands, so that cmd sees each quoted path as one argument.
struct ProcessStart {
  std::string program;
  std::vector<std::string> arguments;
  std::optional<std::string> nativeCommandLine;

  bool operator==(const ProcessStart&) const = default;
};

// Starts the process detached; throws std::runtime_error with the reason when it cannot start.
using ProcessStarter = std::function<void(const ProcessStart&)>;

// The hidden launcher: two lines with CR LF that run cmd /c with the script and its arguments in
// a window that is never shown, without waiting. Double quotes in the path and arguments are
// dropped, since no path the script accepts holds one and a quote would end the argument early.
std::string buildLauncherScript(const std::string& scriptPath, const std::vector<std::string>& arguments);

// cmd's own start for when the launcher cannot run: "/c", the script and the arguments.
ProcessStart cmdScriptStart(const std::string& scriptPath, const std::vector<std::string>& arguments);

// Writes the launcher beside the script (its path followed by ".vbs") and starts it with
// wscript; when that fails, logs the reason and starts the script through cmd directly. Throws
// when cmd cannot start either.
void startHiddenScript(const InstallPlan& plan, const std::vector<std::string>& arguments,
                       const ProcessStarter& startProcess);

// Starts the install script with the plan's three arguments and, for an immediate install,
// "ja" and the limit "600", else "nein" and "0" (wait without limit, do not restart). False,
// with the log line, when nothing could be started. Never throws.
bool launchInstallScript(const InstallPlan& plan, bool immediate, const ProcessStarter& startProcess);

}  // namespace velmora
