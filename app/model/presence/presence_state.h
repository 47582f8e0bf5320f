#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/model/presence/item_draft.h"
#include "app/model/presence/link_draft.h"
#include "app/model/presence/own_presence.h"
#include "app/model/presence/peer_presence.h"
#include "app/model/presence/presence_geometry.h"

namespace velmora {

class SpaceMember;

// The presence of one team space.
struct SpacePresence {
  std::vector<PeerPresence> peers;  // in the order of the last "presence" message
  std::map<std::string, ItemDraft> itemDrafts;     // by item id
  std::map<std::int64_t, PresenceRect> marquees;   // by client id, in canvas units
  std::map<std::int64_t, LinkDraft> linkDrafts;    // by client id
  friend bool operator==(const SpacePresence&, const SpacePresence&) = default;
};

// What the other clients of every team space are doing, by remote space id.
struct PresenceState {
  std::map<std::string, SpacePresence> spaces;
  friend bool operator==(const PresenceState&, const PresenceState&) = default;
};

// The space's peers; none for no space or an unknown one.
std::vector<PeerPresence> peersInSpace(const PresenceState& state, const std::optional<std::string>& remoteSpaceId);
// The peers of the space whose document is `docId`, in the state's order; none for no document.
std::vector<PeerPresence> peersOnDocument(const PresenceState& state, const std::string& remoteSpaceId,
                                          const std::optional<std::string>& docId);
// Like peersOnDocument, with only the first client of each user.
std::vector<PeerPresence> distinctPeersOnDocument(const PresenceState& state, const std::string& remoteSpaceId,
                                                  const std::optional<std::string>& docId);
// The test that finds the space member of a peer with this user id.
std::function<bool(const SpaceMember&)> matchesUserId(std::string userId);

}  // namespace velmora
