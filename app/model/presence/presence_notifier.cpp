/*
 * Collects presence changes in a working copy of the state and publishes them at once or once per
 * frame. Each apply method edits the copy through nextSpace and then calls changed, which
 * publishes or starts the frame timer; publishPending compares the copy with the shown state and
 * hands it over. Calls that may turn out to change nothing look first with findNextSpace, because
 * nextSpace makes the copy and adds an unknown space.
 */
#include "app/model/presence/presence_notifier.h"

#include <algorithm>
#include <utility>

namespace velmora {

PresenceNotifier::PresenceNotifier(std::function<DateTime()> clock) : clock_(std::move(clock)) {}

// The first change after a publication copies the shown state; later ones edit that same copy, so
// they build on each other.
PresenceState& PresenceNotifier::next() {
  if (!pending_) pending_ = state();
  return *pending_;
}

const SpacePresence* PresenceNotifier::findNextSpace(const std::string& remoteSpaceId) const {
  const PresenceState& upcoming = pending_ ? *pending_ : state();
  const auto found = upcoming.spaces.find(remoteSpaceId);
  return found == upcoming.spaces.end() ? nullptr : &found->second;
}

void PresenceNotifier::changed() {
  if (!frames_) {
    publishPending();
    return;
  }
  if (frame_) return;
  frame_ = frames_(kFrame, false, [this] {
    // Moving the timer into a local keeps it alive until this callback ends; otherwise the reset
    // in publishPending would destroy it while it runs. It also leaves frame_ empty, so a change
    // made meanwhile can start a new frame.
    std::unique_ptr<LiveTimer> fired = std::move(frame_);
    publishPending();
  });
}

void PresenceNotifier::publishPending() {
  frame_.reset();
  if (!pending_) return;
  PresenceState shown = std::move(*pending_);
  // Emptied before setState, so a change made during that call starts a fresh copy instead of
  // editing the moved-out one.
  pending_.reset();
  // Messages that took each other back within one frame leave the views alone.
  if (shown != state()) setState(std::move(shown));
}

void PresenceNotifier::publishOncePerFrame(LiveTimerFactory frames) {
  frames_ = std::move(frames);
  if (!frames_) publishPending();
}

// Waiting changes are discarded, or the next frame would overwrite the given state with them.
void PresenceNotifier::set(PresenceState state) {
  frame_.reset();
  pending_.reset();
  setState(std::move(state));
}

void PresenceNotifier::applyPeers(const std::string& remoteSpaceId, std::vector<PeerPresence> peers) {
  SpacePresence& space = nextSpace(remoteSpaceId);
  // A client appears once per list: a search of the old list per new peer stays cheap at the
  // sizes of a team and needs no index built per message.
  for (PeerPresence& peer : peers) {
    if (peer.cursor) continue;
    const auto before = std::find_if(space.peers.begin(), space.peers.end(),
                                     [&](const PeerPresence& old) { return old.clientId == peer.clientId; });
    if (before == space.peers.end() || !before->cursor) continue;
    // Zoom and time move along with the kept cursor, and an old viewport replaces the listed one,
    // so the pointer is not paired with values from another message.
    peer.cursor = before->cursor;
    peer.zoom = before->zoom;
    peer.seenAt = before->seenAt;  // the pointer keeps fading on its old schedule
    if (before->viewport) peer.viewport = before->viewport;
  }
  // Must follow the loop, which still reads the old list, and precede the clean-up, which checks
  // against the new one.
  space.peers = std::move(peers);
  // Item drafts are keyed by item and do not record their client, so they cannot be removed for
  // one departing client.
  if (space.peers.empty()) space.itemDrafts.clear();
  const auto listed = [&](std::int64_t clientId) {
    return std::any_of(space.peers.begin(), space.peers.end(),
                       [&](const PeerPresence& peer) { return peer.clientId == clientId; });
  };
  std::erase_if(space.marquees, [&](const auto& entry) { return !listed(entry.first); });
  std::erase_if(space.linkDrafts, [&](const auto& entry) { return !listed(entry.first); });
  changed();
}

void PresenceNotifier::applyCursor(const std::string& remoteSpaceId, std::int64_t clientId,
                                   std::optional<PresencePoint> point, std::optional<PresenceRect> viewport,
                                   double zoom) {
  // A client not listed changes nothing, not even the pending state.
  const auto isClient = [&](const PeerPresence& peer) { return peer.clientId == clientId; };
  const SpacePresence* space = findNextSpace(remoteSpaceId);
  if (!space || std::none_of(space->peers.begin(), space->peers.end(), isClient)) return;
  for (PeerPresence& peer : nextSpace(remoteSpaceId).peers) {
    if (!isClient(peer)) continue;
    // No point clears the cursor, and applyPeers then has none to carry over. A missing viewport,
    // in contrast, keeps the known one.
    peer.cursor = point;
    if (viewport) peer.viewport = viewport;
    peer.zoom = zoom;
    peer.seenAt = clock_();
  }
  changed();
}

void PresenceNotifier::applyItemDraft(const std::string& remoteSpaceId, const ItemDraft& draft) {
  if (draft.endsDraft()) {
    const SpacePresence* space = findNextSpace(remoteSpaceId);
    // Ending an unknown draft returns before nextSpace, which could add an empty space and so
    // publish a change nobody made.
    if (!space || !space->itemDrafts.contains(draft.itemId)) return;
    nextSpace(remoteSpaceId).itemDrafts.erase(draft.itemId);
  } else {
    // The new draft replaces the old one whole; fields it leaves empty are not filled from before.
    nextSpace(remoteSpaceId).itemDrafts[draft.itemId] = draft;
  }
  changed();
}

// The client need not be listed: its box is stored anyway and stays until it is ended or a peer
// list without that client arrives.
void PresenceNotifier::applyMarquee(const std::string& remoteSpaceId, std::int64_t clientId,
                                    std::optional<PresenceRect> box) {
  if (!box) {
    const SpacePresence* space = findNextSpace(remoteSpaceId);
    if (!space || !space->marquees.contains(clientId)) return;
    nextSpace(remoteSpaceId).marquees.erase(clientId);
  } else {
    nextSpace(remoteSpaceId).marquees[clientId] = *box;
  }
  changed();
}

// One link draft is held per client, so a newer one overwrites the last.
void PresenceNotifier::applyLinkDraft(const std::string& remoteSpaceId, std::int64_t clientId,
                                      std::optional<LinkDraft> draft) {
  if (!draft) {
    const SpacePresence* space = findNextSpace(remoteSpaceId);
    if (!space || !space->linkDrafts.contains(clientId)) return;
    nextSpace(remoteSpaceId).linkDrafts.erase(clientId);
  } else {
    nextSpace(remoteSpaceId).linkDrafts[clientId] = std::move(*draft);
  }
  changed();
}

}  // namespace velmora
