#pragma once

#include <optional>
#include <string>

namespace velmora {

struct AppVersionInfo {
  std::string version;
  std::string buildNumber;

  bool operator==(const AppVersionInfo&) const = default;
};

// "1.1.2+9" gives 1.1.2 and 9; text without both parts gives none.
std::optional<AppVersionInfo> parseAppVersion(const std::string& text);

// The version of the running build.
std::optional<AppVersionInfo> ownVersionInfo();

}  // namespace velmora
