/*
 * Copies out the peers of one space that are on a given document, leaving the state untouched.
 */
#include "app/sync/presence/presence_state.h"

namespace velmora {

std::vector<PeerPresence> peersOnDocument(const PresenceState& state, const std::string& remoteSpaceId,
                                          const std::optional<std::string>& documentId) {
  std::vector<PeerPresence> peers;
  if (!documentId) return peers;
  const auto space = state.spaces.find(remoteSpaceId);
  if (space == state.spaces.end()) return peers;
  for (const PeerPresence& peer : space->second.peers) {
    // A peer without a document never matches, because documentId holds a value by this point.
    if (peer.docId == documentId) peers.push_back(peer);
  }
  return peers;
}

}  // namespace velmora
