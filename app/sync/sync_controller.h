#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/state_container.h"
#include "app/data/providers/core_providers.h"
#include "app/sync/live_connection.h"

namespace velmora {

// The user's own presence: what was set last, sent or not.
struct OwnPresence {
  std::string area;
  std::optional<std::string> docId;
  std::vector<std::string> activeItemIds;
  std::optional<PeerActivity> activity;
  friend bool operator==(const OwnPresence&, const OwnPresence&) = default;
};

// Keeps the user's own presence and hands presence, drafts and cursors to the live connection.
// Every sender does nothing outside a team space and never fails.
class SyncController {
 public:
  explicit SyncController(StateContainer& container) : container_(&container) {}

  // The connection is owned by whoever opened it and must outlive its use here.
  void setLiveConnection(LiveConnection* connection) { connection_ = connection; }

  void setPresence(std::string area, std::optional<std::string> docId,
                   std::vector<std::string> activeItemIds = {}, std::optional<PeerActivity> activity = std::nullopt);
  // Replaces the own active items and activity, keeping the area and document.
  void publishSelection(std::vector<std::string> itemIds, std::optional<PeerActivity> activity);
  void sendItemDraft(const ItemDraft& draft);
  void sendCursor(std::optional<PresencePoint> point, std::optional<PresenceRect> viewport, double zoom = 1);

  const OwnPresence& ownPresence() const { return own_; }

 private:
  // The remote id of the active space when it is a team space with one.
  std::optional<std::string> teamSpaceRemoteId() const;
  void sendOwnPresence();

  StateContainer* container_;
  LiveConnection* connection_ = nullptr;
  OwnPresence own_;
  std::optional<PresenceMessage> lastSent_;
};

// One controller per opened profile; read it inside callbacks, not once for good.
inline const Provider<std::shared_ptr<SyncController>> syncControllerProvider{[](Ref& ref) {
  ref.watch(storageGenerationProvider);
  return std::make_shared<SyncController>(ref.container());
}};

}  // namespace velmora
