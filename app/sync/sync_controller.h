#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QObject>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/state_container.h"
#include "app/sync/live/live_senders.h"
#include "app/model/presence/own_presence.h"
#include "app/model/service/sync_intervals.h"
#include "app/model/service/sync_server_limits.h"
#include "app/sync/sync_state.h"

class QTimer;

namespace velmora {

class LiveConnection;
class SyncEngine;
class SyncServerClient;
class SyncServerError;

// The one holder of the server session of the open profile: address, token, account name and
// e-mail, kept in the profile's ui_state and published with the sync phase as SyncState. It is
// built anew for each opened profile (syncControllerProvider) and disposed with its generation,
// so nobody keeps it: read it from the provider at each use.
class SyncController : public QObject, public Notifier<SyncState> {
  Q_OBJECT

 public:
  SyncController(StateContainer& container, std::string defaultServerUrl, SyncServerLimits limits,
                 SyncIntervals intervals = {});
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

  // Starts the periodic passes, the change listening, the live connection and the first pass,
  // then the watch loops. Runs right after the current computation, since a pass changes other
  // holders.
  void startSync();

  // One sync pass over every team space with a remote id: the space list first, then one
  // exchange per space. Does nothing without a token or while a pass runs. Never throws:
  // failures are logged and set the phase.
  QCoro::Task<> syncNow();
  // A rejected session signs the client out of the server (local data stays); any other error
  // sets the phase error. Returns the error's message.
  std::string handleServerError(const SyncServerError& error);
  // Brings every list holder that shows synced records up to its box. The long lists (cards,
  // events, nodes) take in only the records written since they were read, so a teammate's one
  // change costs one record; the short ones are read again.
  void reloadFeatureLists();

  // Starts a watch loop for each team space that has none.
  void startWatchLoops();
  bool isWatching(const std::string& spaceId) const { return watchLoops_.contains(spaceId); }
  // The live connection's notice that a space changed on the server: pulls it at once.
  QCoro::Task<> onServerChanged(std::string remoteId);

  // Compares the team spaces with the server's list: a space the server no longer lists is
  // deleted with its data, changed members are stored. Server errors end it silently; an answer
  // without a space list raises.
  QCoro::Task<> refreshSpaces();
  // The user is no longer a member: the space and its records go, the shell is told.
  void handleRemovedFromSpace(const std::string& remoteId);
  // Joins the server space of an invite link: the space is stored (a known remote id keeps its
  // local space), pulled from the start and made current. None on success, else the text to
  // show; a rejected session also ends the session. A malformed answer raises.
  QCoro::Task<std::optional<std::string>> joinSpaceByLink(std::string link);

  bool hasPeriodicTimer() const { return periodicTimer_ != nullptr; }

  // Stores this client's own presence; activeItemIds and activity are empty when not given.
  void setPresence(std::optional<std::string> area, std::optional<std::string> docId,
                   std::vector<std::string> activeItemIds = {},
                   std::optional<PeerActivity> activity = std::nullopt);
  const OwnPresence& ownPresence() const { return ownPresence_; }

  // Presence, drafts and cursors leave through the live connection that connectLive made. Tests
  // of the views put a recorder in its place; it must outlive its use here. Every sender below
  // does nothing outside a team space and never fails.
  void setLiveConnection(LiveSenders* senders) { liveOverride_ = senders; }
  // The connection of the current session, or none.
  LiveConnection* liveConnection() const { return live_.get(); }
  // Replaces the own active items and activity, keeping the area and document.
  void publishSelection(std::vector<std::string> itemIds, std::optional<PeerActivity> activity);
  void sendItemDraft(const ItemDraft& draft);
  void sendCursor(std::optional<PresencePoint> point, std::optional<PresenceRect> viewport, double zoom = 1);
  void sendMarquee(const std::optional<PresenceRect>& box);
  void sendLinkDraft(const std::optional<LinkDraft>& draft);
  // The remote id of the active space when it is a team space with one; none in the personal
  // space, with no active space, and for a team space not on the server yet. Whatever would
  // leave this computer about a space (presence, images) asks this first.
  std::optional<std::string> activeTeamSpaceRemoteId() const;

  // Stops the timers and the live connection; later work of this controller does nothing.
  void dispose();
  bool isDisposed() const { return disposed_; }

  const std::string& defaultServerUrl() const { return defaultServerUrl_; }

 private:
  void deleteSessionKeys();
  void listenForLocalChanges();
  void schedulePush();
  QCoro::Task<> firstPass();
  QCoro::Task<> watchSpace(std::string spaceId, std::string remoteId);
  // Whether the space list still holds a space with exactly these two ids.
  bool hasTeamSpace(const std::string& spaceId, const std::string& remoteId) const;
  SyncEngine& engine() const;
  void stopTimers();
  // Events lose categories that no longer exist only once sync had its chance to bring them.
  void sweepUnknownCategoriesIfDue();
  // Replaces the live connection by a new one for the current session; none without a token.
  void connectLive();
  // With a wait, the server's answer to the close is awaited that long (quitting).
  void closeLiveConnection(std::chrono::milliseconds waitForServer = std::chrono::milliseconds::zero());
  // Tells the connection the remote ids of the team spaces; with none it keeps the old ones.
  void sendWatchedSpaces();
  bool hasOpenLiveSocket() const;
  void sendPresence();
  LiveSenders* liveSenders() const;

  StateContainer& container_;
  std::string defaultServerUrl_;
  SyncServerLimits limits_;
  SyncIntervals intervals_;
  std::unique_ptr<QTimer> periodicTimer_;
  std::unique_ptr<QTimer> debounceTimer_;
  std::vector<Subscription> localChangeSubscriptions_;
  std::map<std::string, bool> watchLoops_;
  bool categorySweepDue_ = false;
  OwnPresence ownPresence_;
  std::unique_ptr<LiveConnection> live_;
  LiveSenders* liveOverride_ = nullptr;
  bool disposed_ = false;
};

// True when the address's host, lower-cased, is "127.0.0.1", "localhost" or "::1"; an address
// that does not parse has the host "".
bool isLoopbackServer(std::string_view address);

}  // namespace velmora
