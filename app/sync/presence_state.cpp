/*
 * Names activities and picks the peers on one document from a space's presence, without changing
 * the state.
 */
#include "app/sync/presence_state.h"

namespace velmora {

const char* peerActivityName(PeerActivity activity) {
  switch (activity) {
    case PeerActivity::selected: return "selected";
    case PeerActivity::dragging: return "dragging";
    case PeerActivity::editing: return "editing";
  }
  // A value that matches no case above ends here, so a valid string comes back on every path.
  return "selected";
}

std::vector<PeerPresence> peersOnDocument(const PresenceState& state, const std::string& remoteSpaceId,
                                          const std::optional<std::string>& docId) {
  std::vector<PeerPresence> found;
  if (!docId) return found;
  const auto space = state.spaces.find(remoteSpaceId);
  if (space == state.spaces.end()) return found;
  for (const PeerPresence& peer : space->second.peers) {
    // Both sides are optionals, and docId is set here, so a peer with no document is left out.
    if (peer.docId == docId) found.push_back(peer);
  }
  return found;
}

}  // namespace velmora
