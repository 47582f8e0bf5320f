#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/core/notifier.h"
#include "app/model/presence/presence_state.h"

namespace velmora {

// The holder of the other clients' presence. Only the live connection changes it, and nothing
// resets it: a space's entries are replaced by that space's next "presence" message.
class PresenceNotifier : public Notifier<PresenceState> {
 public:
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

  // A whole state at once, for views under test.
  void set(PresenceState state) { setState(std::move(state)); }

 private:
  // Publishes the state with the space replaced.
  void publishSpace(const std::string& remoteSpaceId, SpacePresence space);
  SpacePresence spaceOf(const std::string& remoteSpaceId) const;

  std::function<DateTime()> clock_;
};

}  // namespace velmora
