#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/state_container.h"
#include "app/model/interfaces/unlinked_interface.h"
#include "app/model/presence/item_draft.h"
#include "app/model/presence/link_draft.h"
#include "app/model/presence/peer_activity.h"
#include "app/model/presence/presence_geometry.h"

namespace velmora {

// The user's own presence as the pages hand it on: where they are, what they select, their
// pointer and the drafts and marquees the other members of a team space see. Sync sends it; the
// pages only know this face of it, so they need no sync of their own.
class PresenceSender {
 public:
  virtual ~PresenceSender() = default;
  // The area and document shown; activeItemIds and activity are empty when not given.
  virtual void setPresence(std::optional<std::string> area, std::optional<std::string> docId,
                           std::vector<std::string> activeItemIds = {},
                           std::optional<PeerActivity> activity = std::nullopt) = 0;
  // Replaces the own active items and activity, keeping the area and document.
  virtual void publishSelection(std::vector<std::string> itemIds, std::optional<PeerActivity> activity) = 0;
  virtual void sendItemDraft(const ItemDraft& draft) = 0;
  virtual void sendCursor(std::optional<PresencePoint> point, std::optional<PresenceRect> viewport,
                          double zoom = 1) = 0;
  // None ends the marquee or the connection drawing at the other clients.
  virtual void sendMarquee(const std::optional<PresenceRect>& box) = 0;
  virtual void sendLinkDraft(const std::optional<LinkDraft>& draft) = 0;
};

// Sends nothing (a page on its own stays by itself); see unlinked_interface.h.
class UnlinkedPresenceSender final : public PresenceSender {
 public:
  void setPresence(std::optional<std::string>, std::optional<std::string>, std::vector<std::string>,
                   std::optional<PeerActivity>) override {
    warning_.warnOnce();
  }
  void publishSelection(std::vector<std::string>, std::optional<PeerActivity>) override { warning_.warnOnce(); }
  void sendItemDraft(const ItemDraft&) override { warning_.warnOnce(); }
  void sendCursor(std::optional<PresencePoint>, std::optional<PresenceRect>, double) override { warning_.warnOnce(); }
  void sendMarquee(const std::optional<PresenceRect>&) override { warning_.warnOnce(); }
  void sendLinkDraft(const std::optional<LinkDraft>&) override { warning_.warnOnce(); }

 private:
  UnlinkedWarning warning_{"PresenceSender"};
};

// The shell puts sync's sender here (linkSync).
inline const Provider<std::shared_ptr<PresenceSender>> presenceSenderProvider{
    [](Ref&) -> std::shared_ptr<PresenceSender> { return std::make_shared<UnlinkedPresenceSender>(); }};

inline PresenceSender& presenceSender(StateContainer& container) { return *container.read(presenceSenderProvider); }

}  // namespace velmora
