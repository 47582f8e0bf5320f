/*
 * Turns presence data into what the painters draw for the other members on one brainstorm. Each
 * public function first goes through peersOfBrainstorm, which yields nothing unless the space is
 * shared and has presence data, and then walks the peers it found. Marquees and link drafts are
 * looked up by client, colours by user. Nothing is kept between calls.
 */
#include "app/canvas/painters/peer_canvas_presence.h"

#include "app/model/colours/member_color.h"

namespace velmora {

namespace {

struct PeersOfBrainstorm {
  // Points into the PresenceState passed to peersOfBrainstorm, so it is valid only while that
  // object lives unchanged.
  const SpacePresence* space = nullptr;
  std::vector<PeerPresence> peers;
};

std::optional<PeersOfBrainstorm> peersOfBrainstorm(const std::optional<Space>& space, const PresenceState& presence,
                                                   const std::string& brainstormId) {
  // The space must exist before it is asked for its kind, and remoteId must be set before it
  // serves as the key below. A result therefore also tells the callers that they may dereference
  // `space`.
  if (!space || space->isPersonal() || !space->remoteId()) return std::nullopt;
  const auto found = presence.spaces.find(*space->remoteId());
  if (found == presence.spaces.end()) return std::nullopt;
  return PeersOfBrainstorm{&found->second, peersOnDocument(presence, *space->remoteId(), brainstormId)};
}

}  // namespace

std::vector<PeerMarquee> peerMarquees(const std::optional<Space>& space, const PresenceState& presence,
                                      const std::string& brainstormId) {
  std::vector<PeerMarquee> marquees;
  const std::optional<PeersOfBrainstorm> on = peersOfBrainstorm(space, presence, brainstormId);
  if (!on) return marquees;
  for (const PeerPresence& peer : on->peers) {
    const auto box = on->space->marquees.find(peer.clientId);
    if (box == on->space->marquees.end()) continue;
    const PresenceRect& r = box->second;
    marquees.push_back({QRectF(r.x, r.y, r.width, r.height), memberColor(*space, peer.userId)});
  }
  return marquees;
}

std::map<std::string, bool> peerSelections(const std::optional<Space>& space, const PresenceState& presence,
                                           const std::string& brainstormId) {
  std::map<std::string, bool> selections;
  const std::optional<PeersOfBrainstorm> on = peersOfBrainstorm(space, presence, brainstormId);
  if (!on) return selections;
  for (const PeerPresence& peer : on->peers) {
    // If one peer drags a node and a later peer merely has it active, the node ends up false.
    for (const std::string& id : peer.activeItemIds) selections[id] = peer.activity == PeerActivity::dragging;
  }
  return selections;
}

std::vector<PeerLinkDraft> peerLinkDrafts(const std::optional<Space>& space, const PresenceState& presence,
                                          const std::string& brainstormId) {
  std::vector<PeerLinkDraft> drafts;
  const std::optional<PeersOfBrainstorm> on = peersOfBrainstorm(space, presence, brainstormId);
  if (!on) return drafts;
  for (const PeerPresence& peer : on->peers) {
    const auto draft = on->space->linkDrafts.find(peer.clientId);
    if (draft != on->space->linkDrafts.end()) drafts.push_back({memberColor(*space, peer.userId), draft->second});
  }
  return drafts;
}

}  // namespace velmora
