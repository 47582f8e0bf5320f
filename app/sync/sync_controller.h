#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QObject>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/state_container.h"
#include "app/sync/live_connection.h"
#include "app/sync/own_presence.h"
#include "app/sync/sync_server_limits.h"
#include "app/sync/sync_state.h"

namespace velmora {

class SyncServerClient;

// The one holder of the server session of the open profile: address, token, account name and
// e-mail, kept in the profile's ui_state and published with the sync phase as SyncState. It is
// built anew for each opened profile (syncControllerProvider) and disposed with its generation,
// so nobody keeps it: read it from the provider at each use.
class SyncController : public QObject, public Notifier<SyncState> {
  Q_OBJECT

 public:
  SyncController(StateContainer& container, std::string defaultServerUrl, SyncServerLimits limits);
  ~SyncController() override;

  // The first state (off, the default address), then the session of the open profile.
  void initSyncController();
  // Reads the server address and session from ui_state; does nothing while it is closed. A
  // missing or loopback address is replaced by the default one, which is written back.
  void loadSyncSettings();

  // Takes the server session of a sign-in. The keys are stored only while a profile is open: a
  // session taken during a sign-up, before any profile opens, stays in memory.
  void adoptSession(const std::string& accountEmail, const std::string& accountName,
                    const std::string& token);
  // Ends the server session: no more syncing, phase off with the account cleared (the address
  // and lastError stay), and the session keys deleted from the open profile.
  void disconnect();

  // A fresh client for the current address and token.
  std::unique_ptr<SyncServerClient> newServerClient() const;

  // Sends the user's own profile picture (POST /me/avatar); none on success, else the text to
  // show. A rejected session does not end the session here.
  QCoro::Task<std::optional<std::string>> uploadOwnAvatar(QByteArray bytes, std::string mimeType);

  // Starts the periodic passes, the change listening, the live connection and the first pass.
  void startSync();

  // Stores this client's own presence; activeItemIds and activity are empty when not given.
  void setPresence(std::optional<std::string> area, std::optional<std::string> docId,
                   std::vector<std::string> activeItemIds = {},
                   std::optional<PeerActivity> activity = std::nullopt);
  const OwnPresence& ownPresence() const { return ownPresence_; }

  // Presence, drafts and cursors leave through the live connection while one is set; it is
  // owned by whoever opened it and must outlive its use here. Every sender below does nothing
  // outside a team space and never fails.
  void setLiveConnection(LiveConnection* connection) { liveConnection_ = connection; }
  // Replaces the own active items and activity, keeping the area and document.
  void publishSelection(std::vector<std::string> itemIds, std::optional<PeerActivity> activity);
  void sendItemDraft(const ItemDraft& draft);
  void sendCursor(std::optional<PresencePoint> point, std::optional<PresenceRect> viewport, double zoom = 1);
  void sendMarquee(const std::optional<PresenceRect>& box);
  void sendLinkDraft(const std::optional<LinkDraft>& draft);

  // Stops the timers and the live connection; later work of this controller does nothing.
  void dispose();
  bool isDisposed() const { return disposed_; }

  const std::string& defaultServerUrl() const { return defaultServerUrl_; }

 private:
  void deleteSessionKeys();
  void sendPresence();
  // The remote id of the active space when it is a team space with one.
  std::optional<std::string> teamSpaceRemoteId() const;

  StateContainer& container_;
  std::string defaultServerUrl_;
  SyncServerLimits limits_;
  OwnPresence ownPresence_;
  LiveConnection* liveConnection_ = nullptr;
  std::optional<PresenceMessage> lastSentPresence_;
  bool disposed_ = false;
};

// True when the address's host, lower-cased, is "127.0.0.1", "localhost" or "::1"; an address
// that does not parse has the host "".
bool isLoopbackServer(std::string_view address);

}  // namespace velmora
