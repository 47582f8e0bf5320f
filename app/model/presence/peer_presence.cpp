/*
 * Builds one peer entry from its JSON object: plain keys first, then the activity, then pointer,
 * viewport and zoom through pointerFromJson.
 */
#include "app/model/presence/peer_presence.h"

namespace velmora {

PeerPresence parsePeer(const PresenceJson& peer, DateTime receivedAt) {
  // Without this check a number or text would pass as a peer with every field at its default,
  // since looking up a key in a non-object finds nothing.
  if (!peer.is_object()) throw MalformedPresence("A peer of a presence message is no object.");
  PeerPresence parsed{.userId = presenceText(peer, "userId").value_or(""),
                      .name = presenceText(peer, "name").value_or(""),
                      .area = presenceText(peer, "area"),
                      .docId = presenceText(peer, "docId"),
                      .activeItemIds = presenceTexts(peer, "activeItemIds"),
                      .activity = std::nullopt,
                      .cursor = std::nullopt,
                      .viewport = std::nullopt,
                      .zoom = 1,
                      .seenAt = receivedAt,
                      .clientId = presenceWholeNumber(peer, "clientId").value_or(0)};
  // An activity this client does not know is shown as none rather than dropping the peer.
  if (const auto activity = peer.find("activity"); activity != peer.end() && activity->is_string()) {
    // An activity that is not a text also stays none, unlike a name or docId of the wrong kind,
    // which throws.
    parsed.activity = peerActivityNamed(activity->get<std::string>());
  }
  // The pointer keys sit directly in the peer object, beside its name and ids.
  PresencePointer pointer = pointerFromJson(peer);
  parsed.cursor = pointer.point;
  parsed.viewport = pointer.viewport;
  parsed.zoom = pointer.zoom;
  return parsed;
}

}  // namespace velmora
