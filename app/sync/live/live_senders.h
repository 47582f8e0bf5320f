#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/model/presence/presence_state.h"

namespace velmora {

// The user's own presence as the other members receive it.
struct PresenceMessage {
  std::optional<std::string> spaceId;  // remote id of the active team space
  std::optional<std::string> area;
  std::optional<std::string> docId;
  std::vector<std::string> activeItemIds;
  std::optional<PeerActivity> activity;
  friend bool operator==(const PresenceMessage&, const PresenceMessage&) = default;
};

// The pointer with the part of the document the user sees; no point: the pointer left it.
struct CursorMessage {
  std::optional<PresencePoint> point;
  std::optional<PresenceRect> viewport;
  double zoom = 1;
  friend bool operator==(const CursorMessage&, const CursorMessage&) = default;
};

// What the sync controller hands to the live connection. The live connection implements it;
// tests of the views put a recorder in its place.
class LiveSenders {
 public:
  virtual ~LiveSenders() = default;
  virtual void sendPresence(const PresenceMessage& message) = 0;
  virtual void sendItemDraft(const ItemDraft& draft) = 0;
  virtual void sendCursor(const CursorMessage& cursor) = 0;
  // None ends the marquee or the connection drawing at the other clients.
  virtual void sendMarquee(const std::optional<PresenceRect>& box) = 0;
  virtual void sendLinkDraft(const std::optional<LinkDraft>& draft) = 0;
};

}  // namespace velmora
