#include "app/sync/sync_controller.h"

#include "app/data/providers/derived_providers.h"

namespace velmora {

std::optional<std::string> SyncController::teamSpaceRemoteId() const {
  const std::optional<Space>& space = container_->read(activeSpaceProvider);
  if (!space || space->isPersonal() || !space->remoteId()) return std::nullopt;
  return space->remoteId();
}

void SyncController::setPresence(std::string area, std::optional<std::string> docId,
                                 std::vector<std::string> activeItemIds, std::optional<PeerActivity> activity) {
  own_ = OwnPresence{std::move(area), std::move(docId), std::move(activeItemIds), activity};
  sendOwnPresence();
}

void SyncController::publishSelection(std::vector<std::string> itemIds, std::optional<PeerActivity> activity) {
  own_.activeItemIds = std::move(itemIds);
  own_.activity = activity;
  sendOwnPresence();
}

void SyncController::sendOwnPresence() {
  if (!connection_) return;
  PresenceMessage message{teamSpaceRemoteId(), own_.area, own_.docId, own_.activeItemIds, own_.activity};
  // Peers need only changes; repeating the same presence would just load the server.
  if (lastSent_ == message) return;
  lastSent_ = message;
  connection_->sendPresence(message);
}

void SyncController::sendItemDraft(const ItemDraft& draft) {
  if (!connection_ || !teamSpaceRemoteId()) return;
  connection_->sendItemDraft(draft);
}

void SyncController::sendCursor(std::optional<PresencePoint> point, std::optional<PresenceRect> viewport,
                                double zoom) {
  if (!connection_ || !teamSpaceRemoteId()) return;
  connection_->sendCursor(CursorMessage{point, viewport, zoom});
}

}  // namespace velmora
