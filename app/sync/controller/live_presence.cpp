// The live side of SyncController: the connection of the current session with its callbacks,
// the watched spaces, the own presence and the four throttled senders.
#include <exception>
#include <string>
#include <vector>

#include "app/data/providers/spaces_notifier.h"
#include "app/platform/log_file.h"
#include "app/platform/log_text.h"
#include "app/platform/stack_trace.h"
#include "app/sync/live/live_connection.h"
#include "app/model/presence/presence_provider.h"
#include "app/model/service/service_settings.h"
#include "app/sync/sync_controller.h"

namespace velmora {

void SyncController::connectLive() {
  closeLiveConnection();
  if (!state().token) {
    logInfo("Keine Live-Verbindung: kein Token");
    return;
  }
  const auto presence = [this]() -> PresenceNotifier& { return container_.notifier(presenceProvider); };
  LiveCallbacks callbacks{
      .changed = [this](const std::string& remoteId) { static_cast<void>(onServerChanged(remoteId)); },
      .presence = [presence](const std::string& remoteId,
                             std::vector<PeerPresence> peers) { presence().applyPeers(remoteId, std::move(peers)); },
      .cursor = [presence](const std::string& remoteId, std::int64_t clientId, std::optional<PresencePoint> point,
                           std::optional<PresenceRect> viewport,
                           double zoom) { presence().applyCursor(remoteId, clientId, point, viewport, zoom); },
      .draft = [presence](const std::string& remoteId, std::int64_t,
                          ItemDraft draft) { presence().applyItemDraft(remoteId, draft); },
      .marquee = [presence](const std::string& remoteId, std::int64_t clientId,
                            std::optional<PresenceRect> box) { presence().applyMarquee(remoteId, clientId, box); },
      .link = [presence](const std::string& remoteId, std::int64_t clientId,
                         std::optional<LinkDraft> draft) { presence().applyLinkDraft(remoteId, clientId, draft); },
      .removed =
          [this](const std::string& remoteId) {
            // A failure here must not reach the socket's signal.
            try {
              handleRemovedFromSpace(remoteId);
            } catch (const std::exception& error) {
              logError("Entfernen aus Space fehlgeschlagen", logExcerpt(error.what()), currentStackTrace());
            }
          },
  };
  const ServiceSettings& settings = container_.read(serviceSettingsProvider);
  // What the server sends is applied as it comes but shown once per frame: a flood of messages
  // then costs the watching views one rebuild per frame, not one per message.
  container_.notifier(presenceProvider).publishOncePerFrame(settings.liveTimers ? settings.liveTimers : qtLiveTimers());
  live_ = std::make_unique<LiveConnection>(state().serverUrl, *state().token, std::move(callbacks),
                                           settings.liveTimers, settings.clock);
  live_->openLiveSocket();
  sendWatchedSpaces();
  sendPresence();
}

void SyncController::closeLiveConnection(std::chrono::milliseconds waitForServer) {
  if (!live_) return;
  live_->closeLive(waitForServer);
  live_.reset();
  // Nothing arrives any more: what waits for the frame is shown, and the frames' timers, which
  // may be a test's, are let go.
  container_.notifier(presenceProvider).publishOncePerFrame({});
}

bool SyncController::hasOpenLiveSocket() const { return live_ && live_->isSocketConnected(); }

void SyncController::sendWatchedSpaces() {
  if (!live_) return;
  std::vector<std::string> remoteIds;
  for (const Space& space : container_.read(spacesProvider)) {
    if (!space.isPersonal() && space.remoteId()) remoteIds.push_back(*space.remoteId());
  }
  // The last team space going away leaves the old list: the server stops sending for it anyway.
  if (!remoteIds.empty()) live_->setWatchedSpaces(std::move(remoteIds));
}

LiveSenders* SyncController::liveSenders() const {
  return liveOverride_ ? liveOverride_ : static_cast<LiveSenders*>(live_.get());
}

void SyncController::setPresence(std::optional<std::string> area, std::optional<std::string> docId,
                                 std::vector<std::string> activeItemIds, std::optional<PeerActivity> activity) {
  ownPresence_ = OwnPresence{std::move(area), std::move(docId), std::move(activeItemIds), activity};
  sendPresence();
}

void SyncController::publishSelection(std::vector<std::string> itemIds, std::optional<PeerActivity> activity) {
  ownPresence_.activeItemIds = std::move(itemIds);
  ownPresence_.activity = activity;
  sendPresence();
}

void SyncController::sendPresence() {
  LiveSenders* const senders = liveSenders();
  if (!senders) return;
  PresenceMessage message{activeTeamSpaceRemoteId(), ownPresence_.area, ownPresence_.docId, ownPresence_.activeItemIds,
                          ownPresence_.activity};
  // Outside a synced team space the open document and items are personal: the server learns only
  // the section.
  if (!message.spaceId) {
    message.docId.reset();
    message.activeItemIds.clear();
    message.activity.reset();
  }
  senders->sendPresence(message);
}

void SyncController::sendItemDraft(const ItemDraft& draft) {
  LiveSenders* const senders = liveSenders();
  if (senders && activeTeamSpaceRemoteId()) senders->sendItemDraft(draft);
}

void SyncController::sendCursor(std::optional<PresencePoint> point, std::optional<PresenceRect> viewport,
                                double zoom) {
  LiveSenders* const senders = liveSenders();
  if (senders && activeTeamSpaceRemoteId()) senders->sendCursor(CursorMessage{point, viewport, zoom});
}

void SyncController::sendMarquee(const std::optional<PresenceRect>& box) {
  LiveSenders* const senders = liveSenders();
  if (senders && activeTeamSpaceRemoteId()) senders->sendMarquee(box);
}

void SyncController::sendLinkDraft(const std::optional<LinkDraft>& draft) {
  LiveSenders* const senders = liveSenders();
  if (senders && activeTeamSpaceRemoteId()) senders->sendLinkDraft(draft);
}

}  // namespace velmora
