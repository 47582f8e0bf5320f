#pragma once

#include <optional>
#include <string>

#include "app/update/check/update_offer.h"
#include "app/update/gate/minimum_version.h"

namespace velmora {

// What one successful version check learned. The offer is there only when latest is newer than
// the own version; latest is there whenever the service named one, also an older one.
struct VersionCheckResult {
  std::string ownVersion;
  std::optional<std::string> latest;
  std::optional<UpdateOffer> offer;
  std::optional<MinimumVersion> minimum;

  bool operator==(const VersionCheckResult&) const = default;
};

}  // namespace velmora
