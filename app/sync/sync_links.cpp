/*
 * Connects interfaces of the model layer to the sync code through small adapters that hold nothing
 * but a container reference. linkSync registers a factory for each adapter; once one is made, a
 * call goes through the container to the current SyncController, or to loadAvatarImage for
 * pictures, and is passed on without checks. What the session adapter reports is what the
 * controller's state holds at that moment.
 */
#include "app/sync/sync_links.h"

#include <memory>
#include <utility>

#include "app/model/interfaces/avatar_images.h"
#include "app/model/presence/presence_sender.h"
#include "app/model/service/sync_server_client.h"
#include "app/model/session/server_session.h"
#include "app/sync/images/avatar_cache.h"
#include "app/sync/sync_providers.h"

namespace velmora {

namespace {

// Both read the controller at every call: each opened profile gets a new one.
class SyncPresenceSender final : public PresenceSender {
 public:
  explicit SyncPresenceSender(StateContainer& container) : container_(container) {}

  void setPresence(std::optional<std::string> area, std::optional<std::string> docId,
                   std::vector<std::string> activeItemIds, std::optional<PeerActivity> activity) override {
    sync().setPresence(std::move(area), std::move(docId), std::move(activeItemIds), activity);
  }
  void publishSelection(std::vector<std::string> itemIds, std::optional<PeerActivity> activity) override {
    sync().publishSelection(std::move(itemIds), activity);
  }
  void sendItemDraft(const ItemDraft& draft) override { sync().sendItemDraft(draft); }
  void sendCursor(std::optional<PresencePoint> point, std::optional<PresenceRect> viewport, double zoom) override {
    sync().sendCursor(point, viewport, zoom);
  }
  void sendMarquee(const std::optional<PresenceRect>& box) override { sync().sendMarquee(box); }
  void sendLinkDraft(const std::optional<LinkDraft>& draft) override { sync().sendLinkDraft(draft); }

 private:
  // Keep the result no longer than one call: a new storage generation disposes the controller, and
  // a stored reference would then dangle.
  SyncController& sync() { return container_.notifier(syncControllerProvider); }
  StateContainer& container_;
};

class SyncServerSession final : public ServerSession {
 public:
  explicit SyncServerSession(StateContainer& container) : container_(container) {}

  SessionKeys keys() const override {
    const SyncState& state = container_.read(syncControllerProvider);
    // The fields go out as they stand, with no check for a session; without one the token is none.
    return {.serverUrl = state.serverUrl,
            .accountName = state.accountName,
            .accountEmail = state.accountEmail,
            .token = state.token};
  }
  Subscription listen(std::function<void()> onChange) override {
    // The new state is dropped here, so a listener calls keys() to read it. SyncState also carries
    // the phase and the last error, so a call does not mean that the keys differ.
    return container_.listen(syncControllerProvider, [onChange = std::move(onChange)](const SyncState&) { onChange(); });
  }
  void adoptSession(const std::string& accountEmail, const std::string& accountName, const std::string& token) override {
    sync().adoptSession(accountEmail, accountName, token);
  }
  void disconnect() override { sync().disconnect(); }
  std::unique_ptr<SyncServerClient> newServerClient() const override { return sync().newServerClient(); }
  QCoro::Task<std::optional<std::string>> uploadOwnAvatar(QByteArray bytes, std::string mimeType) override {
    // Not a coroutine itself: it hands back the controller's own task, so a profile opened during
    // the upload does not redirect it.
    return sync().uploadOwnAvatar(std::move(bytes), std::move(mimeType));
  }

 private:
  // Can be const because container_ is a reference; newServerClient() needs that.
  SyncController& sync() const { return container_.notifier(syncControllerProvider); }
  StateContainer& container_;
};

// Server profile pictures come from the avatar cache, or from the sync server of the profile
// open at that moment.
class SyncAvatarImages final : public AvatarImages {
 public:
  explicit SyncAvatarImages(StateContainer& container) : container_(container) {}

  void loadServerPicture(const QString& userId, const QString& hash,
                         std::function<void(std::optional<QString> file)> done) override {
    loadAvatarImage(container_, userId, hash, std::move(done));
  }

 private:
  StateContainer& container_;
};

}  // namespace

void linkSync(StateContainer& container) {
  // The factories capture nothing and take the container from the ref, so an adapter works on the
  // container it was created in.
  container.override(presenceSenderProvider, [](Ref& ref) -> std::shared_ptr<PresenceSender> {
    return std::make_shared<SyncPresenceSender>(ref.container());
  });
  container.override(serverSessionProvider, [](Ref& ref) -> std::shared_ptr<ServerSession> {
    return std::make_shared<SyncServerSession>(ref.container());
  });
  container.override(avatarImagesProvider, [](Ref& ref) -> std::shared_ptr<AvatarImages> {
    return std::make_shared<SyncAvatarImages>(ref.container());
  });
}

}  // namespace velmora
