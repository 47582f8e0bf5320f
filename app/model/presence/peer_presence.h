#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/data/records/date_time.h"
#include "app/model/presence/peer_activity.h"
#include "app/model/presence/presence_json.h"

namespace velmora {

// One other client in a team space: where it is and what it works on.
struct PeerPresence {
  std::string userId;  // empty when unknown; compared with the ids of the space's members
  std::string name{};  // the display name, empty when unknown
  std::optional<std::string> area{};  // the section the client shows, such as "boards"
  // The document inside the area as the reporting view names it: a board or brainstorm id, or
  // "task:" + a task id while a task detail is open.
  std::optional<std::string> docId{};
  std::vector<std::string> activeItemIds{};
  std::optional<PeerActivity> activity{};
  std::optional<PresencePoint> cursor{};  // in the sender's document coordinates
  std::optional<PresenceRect> viewport{};  // the part of the document the client sees
  double zoom = 1;
  DateTime seenAt = DateTime::now();  // the last update of this entry
  // The connection's own id, given by the server: one user may be on the space from several
  // clients.
  std::int64_t clientId = 0;
  friend bool operator==(const PeerPresence&, const PeerPresence&) = default;
};

// One peer object of a "presence" message; `receivedAt` becomes its last-seen time. A key of the
// wrong kind throws MalformedPresence.
PeerPresence parsePeer(const PresenceJson& peer, DateTime receivedAt);

}  // namespace velmora
