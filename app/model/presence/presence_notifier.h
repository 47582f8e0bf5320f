#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/notifier.h"
#include "app/model/presence/live_timers.h"
#include "app/model/presence/presence_state.h"

namespace velmora {

// The holder of the other clients' presence. Only the live connection changes it, and nothing
// resets it: a space's entries are replaced by that space's next "presence" message.
//
// Each change is applied at once to the state as it will be shown next. Without a frame clock
// every change is published straight away; with one (publishOncePerFrame), the changes of one
// frame are published together, so a server that floods presence costs the watching views one
// rebuild per frame, whatever the number of messages.
class PresenceNotifier : public Notifier<PresenceState> {
 public:
  static constexpr std::chrono::milliseconds kFrame{16};

  explicit PresenceNotifier(std::function<DateTime()> clock = &DateTime::now);

  // The space's peers as the server listed them. A listed client without a cursor keeps the
  // cursor it had, so a pointer does not jump away between two cursor messages; marquees and
  // link drafts of clients no longer listed go, and every item draft goes with the last peer.
  void applyPeers(const std::string& remoteSpaceId, std::vector<PeerPresence> peers);
  // A pointer move of a listed client; one of a client not listed changes nothing.
  void applyCursor(const std::string& remoteSpaceId, std::int64_t clientId, std::optional<PresencePoint> point,
                   std::optional<PresenceRect> viewport, double zoom);
  void applyItemDraft(const std::string& remoteSpaceId, const ItemDraft& draft);
  // None ends the client's marquee or link draft.
  void applyMarquee(const std::string& remoteSpaceId, std::int64_t clientId, std::optional<PresenceRect> box);
  void applyLinkDraft(const std::string& remoteSpaceId, std::int64_t clientId, std::optional<LinkDraft> draft);

  // From now on the changes wait for the next frame of `frames` (kFrame after the first change
  // of a frame). An empty factory publishes what waits and goes back to publishing every change.
  void publishOncePerFrame(LiveTimerFactory frames);
  // Publishes what waits for the frame, if anything changed.
  void publishPending();

  // A whole state at once, for views under test.
  void set(PresenceState state);

 private:
  // The state as it will be published: the one shown, or the one waiting for the frame.
  PresenceState& next();
  SpacePresence& nextSpace(const std::string& remoteSpaceId) { return next().spaces[remoteSpaceId]; }
  // The space in the state as it will be published, without making a copy; none when unknown.
  const SpacePresence* findNextSpace(const std::string& remoteSpaceId) const;
  // After a change of next(): publishes it now or at the frame.
  void changed();

  std::function<DateTime()> clock_;
  LiveTimerFactory frames_;
  std::unique_ptr<LiveTimer> frame_;
  std::optional<PresenceState> pending_;
};

}  // namespace velmora
