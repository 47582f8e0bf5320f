/*
 * Read-only lookups over the presence state. They hand out copies of the matching peers, so a
 * caller may keep a result after the state has changed. The document lookups build on each other:
 * one filters a space's peers, the other thins that result.
 */
#include "app/model/presence/presence_state.h"

#include <set>

#include "app/data/records/space_member.h"

namespace velmora {

std::vector<PeerPresence> peersInSpace(const PresenceState& state, const std::optional<std::string>& remoteSpaceId) {
  if (!remoteSpaceId) return {};
  const auto space = state.spaces.find(*remoteSpaceId);
  return space == state.spaces.end() ? std::vector<PeerPresence>{} : space->second.peers;
}

std::vector<PeerPresence> peersOnDocument(const PresenceState& state, const std::string& remoteSpaceId,
                                          const std::optional<std::string>& docId) {
  std::vector<PeerPresence> found;
  if (!docId) return found;
  const auto space = state.spaces.find(remoteSpaceId);
  if (space == state.spaces.end()) return found;
  for (const PeerPresence& peer : space->second.peers) {
    if (peer.docId == docId) found.push_back(peer);
  }
  return found;
}

std::vector<PeerPresence> distinctPeersOnDocument(const PresenceState& state, const std::string& remoteSpaceId,
                                                  const std::optional<std::string>& docId) {
  std::vector<PeerPresence> distinct;
  std::set<std::string> users;
  // The loop owns this temporary list, so moving peers out of it leaves the state untouched.
  for (PeerPresence& peer : peersOnDocument(state, remoteSpaceId, docId)) {
    // The insert reports true for a new id only: users a, b, a give the first a and b.
    if (users.insert(peer.userId).second) distinct.push_back(std::move(peer));
  }
  return distinct;
}

// The closure owns the id, so the test may outlive the caller's string.
std::function<bool(const SpaceMember&)> matchesUserId(std::string userId) {
  return [userId = std::move(userId)](const SpaceMember& member) { return member.id() == userId; };
}

}  // namespace velmora
