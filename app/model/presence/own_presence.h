#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/model/presence/peer_activity.h"

namespace velmora {

// Where this client is and what it works on, as it tells its peers. All empty at first.
struct OwnPresence {
  std::optional<std::string> area{};
  std::optional<std::string> docId{};
  std::vector<std::string> activeItemIds{};
  std::optional<PeerActivity> activity{};

  bool operator==(const OwnPresence&) const = default;
};

}  // namespace velmora
