/*
 * Splits the build's version text into the two parts that the about line shows.
 */
#include "app/account/settings/profile/app_version_info.h"

#ifndef VELMORA_APP_VERSION
#error "VELMORA_APP_VERSION is the VERSION file's text; the build sets it."
#endif

namespace velmora {

std::optional<AppVersionInfo> parseAppVersion(const std::string& text) {
  // The first plus sign splits: "1.2+3+4" gives 1.2 and 3+4, while "+9" and "1.2+" give none.
  const std::size_t plus = text.find('+');
  if (plus == std::string::npos || plus == 0 || plus + 1 == text.size()) return std::nullopt;
  return AppVersionInfo{text.substr(0, plus), text.substr(plus + 1)};
}

std::optional<AppVersionInfo> ownVersionInfo() { return parseAppVersion(VELMORA_APP_VERSION); }

}  // namespace velmora
