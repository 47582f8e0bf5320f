#include "app/model/presence/presence_notifier.h"

#include <map>
#include <set>

namespace velmora {

PresenceNotifier::PresenceNotifier(std::function<DateTime()> clock) : clock_(std::move(clock)) {}

SpacePresence PresenceNotifier::spaceOf(const std::string& remoteSpaceId) const {
  const auto found = state().spaces.find(remoteSpaceId);
  return found == state().spaces.end() ? SpacePresence{} : found->second;
}

void PresenceNotifier::publishSpace(const std::string& remoteSpaceId, SpacePresence space) {
  PresenceState next = state();
  next.spaces[remoteSpaceId] = std::move(space);
  setState(std::move(next));
}

void PresenceNotifier::applyPeers(const std::string& remoteSpaceId, std::vector<PeerPresence> peers) {
  SpacePresence space = spaceOf(remoteSpaceId);
  std::map<std::int64_t, const PeerPresence*> current;
  for (const PeerPresence& peer : space.peers) current.emplace(peer.clientId, &peer);
  std::vector<PeerPresence> merged;
  merged.reserve(peers.size());
  for (PeerPresence& peer : peers) {
    const auto before = current.find(peer.clientId);
    if (!peer.cursor && before != current.end() && before->second->cursor) {
      const PeerPresence& old = *before->second;
      peer.cursor = old.cursor;
      peer.zoom = old.zoom;
      peer.seenAt = old.seenAt;  // the pointer keeps fading on its old schedule
      if (old.viewport) peer.viewport = old.viewport;
    }
    merged.push_back(std::move(peer));
  }
  space.peers = std::move(merged);
  publishSpace(remoteSpaceId, space);

  if (space.peers.empty() && !space.itemDrafts.empty()) {
    space.itemDrafts.clear();
    publishSpace(remoteSpaceId, space);
  }
  std::set<std::int64_t> listed;
  for (const PeerPresence& peer : space.peers) listed.insert(peer.clientId);
  const auto dropUnlisted = [&](auto& byClient) {
    const std::size_t before = byClient.size();
    std::erase_if(byClient, [&](const auto& entry) { return !listed.contains(entry.first); });
    return byClient.size() != before;
  };
  if (dropUnlisted(space.marquees)) publishSpace(remoteSpaceId, space);
  if (dropUnlisted(space.linkDrafts)) publishSpace(remoteSpaceId, space);
}

void PresenceNotifier::applyCursor(const std::string& remoteSpaceId, std::int64_t clientId,
                                   std::optional<PresencePoint> point, std::optional<PresenceRect> viewport,
                                   double zoom) {
  SpacePresence space = spaceOf(remoteSpaceId);
  bool found = false;
  for (PeerPresence& peer : space.peers) {
    if (peer.clientId != clientId) continue;
    found = true;
    peer.cursor = point;
    if (viewport) peer.viewport = viewport;
    peer.zoom = zoom;
    peer.seenAt = clock_();
  }
  if (found) publishSpace(remoteSpaceId, std::move(space));
}

void PresenceNotifier::applyItemDraft(const std::string& remoteSpaceId, const ItemDraft& draft) {
  SpacePresence space = spaceOf(remoteSpaceId);
  if (draft.endsDraft()) {
    if (space.itemDrafts.erase(draft.itemId) == 0) return;
  } else {
    space.itemDrafts[draft.itemId] = draft;
  }
  publishSpace(remoteSpaceId, std::move(space));
}

void PresenceNotifier::applyMarquee(const std::string& remoteSpaceId, std::int64_t clientId,
                                    std::optional<PresenceRect> box) {
  SpacePresence space = spaceOf(remoteSpaceId);
  if (!box) {
    if (space.marquees.erase(clientId) == 0) return;
  } else {
    space.marquees[clientId] = *box;
  }
  publishSpace(remoteSpaceId, std::move(space));
}

void PresenceNotifier::applyLinkDraft(const std::string& remoteSpaceId, std::int64_t clientId,
                                      std::optional<LinkDraft> draft) {
  SpacePresence space = spaceOf(remoteSpaceId);
  if (!draft) {
    if (space.linkDrafts.erase(clientId) == 0) return;
  } else {
    space.linkDrafts[clientId] = std::move(*draft);
  }
  publishSpace(remoteSpaceId, std::move(space));
}

}  // namespace velmora
