/*
 * Carries a connection being drawn to a message object and back, with null standing for an absent
 * target.
 */
#include "app/model/presence/link_draft.h"

namespace velmora {

PresenceJson linkDraftToJson(const LinkDraft& draft) {
  PresenceJson json = PresenceJson::object();
  json["fromId"] = draft.fromId;
  json["side"] = draft.side;
  json["x"] = draft.x;
  json["y"] = draft.y;
  json["targetId"] = draft.targetId ? PresenceJson(*draft.targetId) : PresenceJson(nullptr);
  json["targetSide"] = draft.targetSide ? PresenceJson(*draft.targetSide) : PresenceJson(nullptr);
  return json;
}

// The defaults cover only missing or null keys; a wrong kind throws MalformedPresence. Target id
// and target side are read independently, so one may be set without the other.
LinkDraft linkDraftFromJson(const PresenceJson& message) {
  return LinkDraft{.fromId = presenceText(message, "fromId").value_or(""),
                   .side = presenceText(message, "side").value_or("right"),
                   .x = presenceNumber(message, "x").value_or(0),
                   .y = presenceNumber(message, "y").value_or(0),
                   .targetId = presenceText(message, "targetId"),
                   .targetSide = presenceText(message, "targetSide")};
}

}  // namespace velmora
