#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/sync/own_presence.h"

namespace velmora {

// The activity's name on the wire.
const char* peerActivityName(PeerActivity activity);

struct PresencePoint {
  double x = 0;
  double y = 0;
  friend bool operator==(const PresencePoint&, const PresencePoint&) = default;
};

struct PresenceRect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  friend bool operator==(const PresenceRect&, const PresenceRect&) = default;
};

// One other client in a team space: where it is and what it works on.
struct PeerPresence {
  std::string userId;
  std::optional<std::string> docId{};
  std::vector<std::string> activeItemIds{};
  std::optional<PeerActivity> activity{};
  std::optional<PresencePoint> cursor{};  // in the sender's document coordinates
  // The connection's own id: one user may be on the space from several clients.
  std::string clientId{};
  friend bool operator==(const PeerPresence&, const PeerPresence&) = default;
};

// A placement of an item that a member is moving; one with only the item id ends the draft.
struct ItemDraft {
  std::string itemId;
  std::optional<double> x{};
  std::optional<double> y{};
  std::optional<double> width{};
  std::optional<double> height{};
  std::optional<double> rotation{};
  std::optional<std::int64_t> colorIndex{};
  std::optional<std::int64_t> fillColorIndex{};
  std::optional<std::string> columnId{};
  std::optional<std::int64_t> index{};

  bool endsDraft() const {
    return !x && !y && !width && !height && !rotation && !colorIndex && !fillColorIndex && !columnId && !index;
  }
  friend bool operator==(const ItemDraft&, const ItemDraft&) = default;
};

// A connection that a member is drawing on a canvas: from a side of a node to the pointer (x, y
// in canvas units), and to the anchor it would connect to when there is one. Sides are names.
struct LinkDraft {
  std::string fromId;
  std::string side;
  double x = 0;
  double y = 0;
  std::optional<std::string> targetId{};
  std::optional<std::string> targetSide{};
  friend bool operator==(const LinkDraft&, const LinkDraft&) = default;
};

// The presence of one team space.
struct SpacePresence {
  std::vector<PeerPresence> peers;
  std::map<std::string, ItemDraft> itemDrafts;  // by item id
  std::map<std::string, PresenceRect> marquees;  // by client id, in canvas units
  std::map<std::string, LinkDraft> linkDrafts;   // by client id
  friend bool operator==(const SpacePresence&, const SpacePresence&) = default;
};

// What the other members of every team space are doing, by remote space id.
struct PresenceState {
  std::map<std::string, SpacePresence> spaces;
  friend bool operator==(const PresenceState&, const PresenceState&) = default;
};

// The peers of the space whose document is `docId`, in the state's order; none for no document.
std::vector<PeerPresence> peersOnDocument(const PresenceState& state, const std::string& remoteSpaceId,
                                          const std::optional<std::string>& docId);

}  // namespace velmora
