/*
 * Translates between the JSON text frames of the live connection and typed values, without keeping
 * any state. Going out, each builder starts from liveMessageOfType and adds its fields. Coming in,
 * decodeLiveMessage parses the text and decodeLiveObject picks the notice by its "type". Unusable
 * input shows up there as none or as a MalformedPresence, which decodeLiveMessage turns into none
 * too.
 */
#include "app/sync/live/live_messages.h"

#include <utility>

#include "app/data/records/bounded_json.h"
#include "app/model/presence/item_draft.h"
#include "app/model/presence/link_draft.h"

namespace velmora {
namespace {

PresenceJson liveMessageOfType(const char* type) {
  PresenceJson message = PresenceJson::object();
  message["type"] = type;
  return message;
}

template <class T>
PresenceJson liveJsonOrNull(const std::optional<T>& value) {
  return value ? PresenceJson(*value) : PresenceJson(nullptr);
}

// Appends the keys of `part` after those already in `message`, in their order.
void appendLiveKeys(PresenceJson& message, const PresenceJson& part) {
  // A key already present is overwritten, so a `part` with its own "type" would change the kind of
  // the message.
  for (const auto& [key, value] : part.items()) message[key] = value;
}

std::optional<LiveNotice> decodeLiveObject(const PresenceJson& message, DateTime receivedAt) {
  const std::optional<std::string> type = presenceText(message, "type");
  if (!type) return std::nullopt;
  // Asked for before the kind is looked at, since every notice carries a space.
  const std::optional<std::string> spaceId = presenceText(message, "spaceId");
  if (!spaceId) return std::nullopt;
  if (*type == "changed") return LiveChanged{*spaceId};
  if (*type == "removed") return LiveRemoved{*spaceId};
  if (*type == "presence") {
    LivePeers peers{*spaceId, {}};
    const auto list = message.find("peers");
    // A missing or null list means no peers and still gives a notice. Any other value that is no
    // array throws, and a MalformedPresence from a single peer likewise discards the whole
    // message.
    if (list != message.end() && !list->is_null()) {
      if (!list->is_array()) throw MalformedPresence("The peers of a presence message are no list.");
      for (const PresenceJson& peer : *list) peers.peers.push_back(parsePeer(peer, receivedAt));
    }
    return peers;
  }
  // These four kinds need a client id, so it is checked once for all. Draft, marquee and link
  // return below, which leaves the cursor for the end.
  const bool perClient = *type == "draft" || *type == "marquee" || *type == "link" || *type == "cursor";
  if (!perClient) return std::nullopt;
  const std::optional<std::int64_t> clientId = presenceWholeNumber(message, "clientId");
  if (!clientId) return std::nullopt;
  if (*type == "draft") return LiveDraft{*spaceId, *clientId, itemDraftFromJson(message)};
  if (*type == "marquee") {
    const auto box = message.find("box");
    // A missing box reads as no marquee, not as a malformed message.
    return LiveMarquee{*spaceId, *clientId, box == message.end() ? std::nullopt : rectFromJson(*box)};
  }
  if (*type == "link") {
    LiveLink link{*spaceId, *clientId, std::nullopt};
    // "fromId" tells a link being drawn from one that ended: without it the notice still goes out,
    // with an empty draft.
    if (presenceText(message, "fromId")) link.draft = linkDraftFromJson(message);
    return link;
  }
  const PresencePointer pointer = pointerFromJson(message);
  LiveCursor cursor{*spaceId, *clientId, pointer.point, pointer.viewport, pointer.zoom};
  return cursor;
}

}  // namespace

PresenceJson liveHelloMessage(const std::string& token) {
  PresenceJson message = liveMessageOfType("hello");
  message["token"] = token;
  return message;
}

PresenceJson liveWatchMessage(const std::vector<std::string>& remoteSpaceIds) {
  PresenceJson message = liveMessageOfType("watch");
  message["spaces"] = remoteSpaceIds;
  return message;
}

PresenceJson livePingMessage() { return liveMessageOfType("ping"); }

PresenceJson livePresenceMessage(const PresenceMessage& presence) {
  PresenceJson message = liveMessageOfType("presence");
  // Absent values are written as null, not left out. samePresenceMessage walks the keys of the new
  // message, so a docId that was cleared would otherwise go unnoticed.
  message["spaceId"] = liveJsonOrNull(presence.spaceId);
  message["area"] = liveJsonOrNull(presence.area);
  message["docId"] = liveJsonOrNull(presence.docId);
  message["activeItemIds"] = presence.activeItemIds;
  message["activity"] = presence.activity ? PresenceJson(peerActivityName(*presence.activity)) : PresenceJson(nullptr);
  return message;
}

PresenceJson liveCursorMessage(const CursorMessage& cursor) {
  PresenceJson message = liveMessageOfType("cursor");
  message["x"] = cursor.point ? PresenceJson(cursor.point->x) : PresenceJson(nullptr);
  message["y"] = cursor.point ? PresenceJson(cursor.point->y) : PresenceJson(nullptr);
  if (cursor.viewport) {
    PresenceJson viewport = rectToJson(*cursor.viewport);
    // The zoom travels inside the viewport, so a cursor without a viewport sends no zoom.
    viewport["zoom"] = cursor.zoom;
    message["viewport"] = std::move(viewport);
  } else {
    message["viewport"] = nullptr;
  }
  return message;
}

PresenceJson liveMarqueeMessage(const std::optional<PresenceRect>& box) {
  PresenceJson message = liveMessageOfType("marquee");
  message["box"] = box ? rectToJson(*box) : PresenceJson(nullptr);
  return message;
}

PresenceJson liveDraftMessage(const ItemDraft& draft) {
  PresenceJson message = liveMessageOfType("draft");
  appendLiveKeys(message, itemDraftToJson(draft));
  return message;
}

PresenceJson liveLinkMessage(const std::optional<LinkDraft>& draft) {
  PresenceJson message = liveMessageOfType("link");
  // Without a draft only the type is written; decodeLiveObject reads the missing "fromId" as the
  // end of the drawing.
  if (draft) appendLiveKeys(message, linkDraftToJson(*draft));
  return message;
}

// Keys found only in `last` are not noticed. That is enough for livePresenceMessage, which writes
// the same six keys each time.
bool samePresenceMessage(const PresenceJson& next, const PresenceJson& last) {
  for (const auto& [key, value] : next.items()) {
    const auto other = last.find(key);
    if (other == last.end() || *other != value) return false;
  }
  return true;
}

std::optional<LiveNotice> decodeLiveMessage(std::string_view text, DateTime receivedAt) {
  BoundedJson parsed = parseBoundedJson(text);
  // A message too deep to read in full is dropped whole, like any other malformed one.
  if (!parsed.ok() || parsed.cutValues > 0 || !parsed.value.is_object()) return std::nullopt;
  const PresenceJson message = std::move(parsed.value);
  try {
    // The readers of nested parts report bad data by throwing; caught here, a malformed frame
    // costs only itself and the connection goes on.
    return decodeLiveObject(message, receivedAt);
  } catch (const MalformedPresence&) {
    return std::nullopt;
  }
}

}  // namespace velmora
