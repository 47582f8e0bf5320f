/*
 * Builds the data and support folder paths from environment variables, with one override that
 * replaces both and a per-user default that differs by platform.
 */
#include "app/platform/data_folder.h"

#include <cstdlib>
#include <optional>

#include "app/platform/file_paths.h"

namespace velmora {
namespace {

std::optional<std::string> environmentValue(const char* name) {
  const char* value = std::getenv(name);
  // An unset variable stays distinct from an empty one, which the Windows branch accepts and the
  // other lookups treat as not set.
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

std::string userDataBase() {
#ifdef _WIN32
  if (auto appData = environmentValue("APPDATA")) return *appData;
  if (auto profile = environmentValue("USERPROFILE")) return *profile;
  return ".";
#else
  // A relative path would depend on the working directory, so it counts as not set and HOME is
  // tried next.
  if (auto xdg = environmentValue("XDG_DATA_HOME"); xdg && !xdg->empty() && xdg->front() == '/') {
    return *xdg;
  }
  if (auto home = environmentValue("HOME"); home && !home->empty()) {
    return joinPath(joinPath(*home, ".local"), "share");
  }
  return ".";
#endif
}

// Joined by hand: an empty APPDATA must give "\Velmora" at the root of the drive.
std::string defaultSupportFolder() { return userDataBase() + kPathSeparator + "Velmora"; }

std::optional<std::string> chosenDataFolder() {
  if (auto chosen = environmentValue("VELMORA_DATA_DIR"); chosen && !chosen->empty()) return chosen;
  return std::nullopt;
}

}  // namespace

std::string resolveDataFolder() {
  if (auto chosen = chosenDataFolder()) return *chosen;
  return defaultSupportFolder() + kPathSeparator + "data";
}

std::string resolveSupportFolder() {
  if (auto chosen = chosenDataFolder()) return *chosen;
  return defaultSupportFolder();
}

}  // namespace velmora
