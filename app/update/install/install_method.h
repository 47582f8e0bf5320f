#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

// How a verified package gets installed: swapping an unpacked bundle (never chosen here), running
// the installer through the install script, or not at all.
enum class Einbauart { bundleTauschen, installerStarten, nichtMoeglich };

struct InstallMethod {
  Einbauart kind = Einbauart::nichtMoeglich;
  std::optional<std::string> folder;   // the temporary folder the script goes to; none when not possible
  std::optional<std::string> message;  // why not, for nichtMoeglich

  bool operator==(const InstallMethod&) const = default;
};

// The written install script and what it is to be started with: the program's process id in
// decimal, the package file and the program's own executable.
struct InstallPlan {
  std::string scriptPath;
  std::vector<std::string> arguments;
  InstallMethod method;

  bool operator==(const InstallPlan&) const = default;
};

// The facts of the running program that the install decision rests on. They are handed in, so
// that the decision a Windows program takes can be checked anywhere.
struct InstallPlatform {
  std::string operatingSystem;  // as the runtime names it: "windows", "linux", ...
  std::optional<std::string> executablePath;
  std::optional<std::string> temporaryFolder;
  std::int64_t processId = 0;
};

// The running program's facts: its system, executable, temporary folder (TMPDIR on Linux) and id.
InstallPlatform currentInstallPlatform();

}  // namespace velmora
