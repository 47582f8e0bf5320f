#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/state_container.h"
#include "app/sync/presence/presence_state.h"

namespace velmora {

// What a screen tells the other members of a team space. The live connection decides whether
// and when a message goes out (team space only, throttled there); callers just report.
class PresenceSenders {
 public:
  virtual ~PresenceSenders() = default;

  // The user's selected items and what they do with them; no activity for an empty selection.
  virtual void publishSelection(const std::vector<std::string>& itemIds, std::optional<PeerActivity> activity) = 0;
  // The pointer in document units with the visible area; none when the pointer left.
  virtual void sendCursor(std::optional<PresencePoint> point, std::optional<PresenceRect> viewport,
                          double zoom) = 0;
  virtual void sendItemDraft(const ItemDraft& draft) = 0;
  virtual void sendMarquee(std::optional<PresenceRect> marquee) = 0;
  virtual void sendLinkDraft(std::optional<LinkDraft> draft) = 0;
};

// Sends nothing: what every screen talks to while no live connection exists.
class SilentPresenceSenders : public PresenceSenders {
 public:
  void publishSelection(const std::vector<std::string>&, std::optional<PeerActivity>) override {}
  void sendCursor(std::optional<PresencePoint>, std::optional<PresenceRect>, double) override {}
  void sendItemDraft(const ItemDraft&) override {}
  void sendMarquee(std::optional<PresenceRect>) override {}
  void sendLinkDraft(std::optional<LinkDraft>) override {}
};

inline const Provider<std::shared_ptr<PresenceSenders>> presenceSendersProvider{
    [](Ref&) -> std::shared_ptr<PresenceSenders> { return std::make_shared<SilentPresenceSenders>(); }};

// The other members' presence, set by the live connection as messages arrive.
inline const StateProvider<PresenceState> presenceProvider{[](Ref&) { return PresenceState{}; }};

}  // namespace velmora
