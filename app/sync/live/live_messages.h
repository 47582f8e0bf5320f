#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/data/records/date_time.h"
#include "app/sync/live/live_senders.h"
#include "app/model/presence/presence_json.h"
#include "app/model/presence/presence_state.h"

namespace velmora {

// Messages this client writes; "type" always comes first.
PresenceJson liveHelloMessage(const std::string& token);
PresenceJson liveWatchMessage(const std::vector<std::string>& remoteSpaceIds);
PresenceJson livePingMessage();
PresenceJson livePresenceMessage(const PresenceMessage& presence);
PresenceJson liveCursorMessage(const CursorMessage& cursor);
PresenceJson liveMarqueeMessage(const std::optional<PresenceRect>& box);
PresenceJson liveDraftMessage(const ItemDraft& draft);
PresenceJson liveLinkMessage(const std::optional<LinkDraft>& draft);

// True when every key of `next` holds the same value in `last`.
bool samePresenceMessage(const PresenceJson& next, const PresenceJson& last);

// Messages this client reads, each with the remote id of its space.
struct LiveChanged {
  std::string spaceId;
};
struct LiveRemoved {
  std::string spaceId;
};
struct LivePeers {
  std::string spaceId;
  std::vector<PeerPresence> peers;
};
struct LiveCursor {
  std::string spaceId;
  std::int64_t clientId = 0;
  std::optional<PresencePoint> point;
  std::optional<PresenceRect> viewport;
  double zoom = 1;
};
struct LiveDraft {
  std::string spaceId;
  std::int64_t clientId = 0;
  ItemDraft draft;
};
struct LiveMarquee {
  std::string spaceId;
  std::int64_t clientId = 0;
  std::optional<PresenceRect> box;
};
struct LiveLink {
  std::string spaceId;
  std::int64_t clientId = 0;
  std::optional<LinkDraft> draft;  // none: the drawing ended
};
using LiveNotice = std::variant<LiveChanged, LiveRemoved, LivePeers, LiveCursor, LiveDraft, LiveMarquee, LiveLink>;

// One received text frame; none for anything malformed, a missing space or client id, or a kind
// this client does not know. Peers take `receivedAt` as their last-seen time.
std::optional<LiveNotice> decodeLiveMessage(std::string_view text, DateTime receivedAt);

}  // namespace velmora
