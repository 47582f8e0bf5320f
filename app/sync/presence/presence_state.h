#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/sync/own_presence.h"  // PeerActivity

namespace velmora {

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

// A member's in-flight placement of one item. A draft that holds only the item id ends that
// item's draft at the other members.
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

// A connection that a member is drawing: from a node's side to a point or another node's side.
struct LinkDraft {
  std::string sourceId;
  std::string sourceSide;
  std::optional<PresencePoint> point{};
  std::optional<std::string> targetId{};
  std::optional<std::string> targetSide{};
  friend bool operator==(const LinkDraft&, const LinkDraft&) = default;
};

struct PeerPresence {
  std::string clientId;
  std::string userId;
  std::optional<std::string> docId{};
  std::vector<std::string> activeItemIds{};
  std::optional<PeerActivity> activity{};
  std::optional<PresencePoint> cursor{};
  friend bool operator==(const PeerPresence&, const PeerPresence&) = default;
};

// What the other members of one team space are doing right now.
struct SpacePresence {
  std::vector<PeerPresence> peers;
  std::map<std::string, ItemDraft> itemDrafts;       // item id → draft
  std::map<std::string, PresenceRect> marquees;      // client id → rectangle (canvas units)
  std::map<std::string, LinkDraft> linkDrafts;       // client id → draft
  friend bool operator==(const SpacePresence&, const SpacePresence&) = default;
};

// Keyed by the remote id of the team space.
struct PresenceState {
  std::map<std::string, SpacePresence> spaces;
  friend bool operator==(const PresenceState&, const PresenceState&) = default;
};

// The peers of the space whose document is `documentId`, in the state's order; none for no
// document or a space without peers.
std::vector<PeerPresence> peersOnDocument(const PresenceState& state, const std::string& remoteSpaceId,
                                          const std::optional<std::string>& documentId);

}  // namespace velmora
