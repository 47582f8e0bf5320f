/*
 * Keeps the server session of the open profile in step between ui_state, the published SyncState
 * and the running sync work. A session comes either from the stored keys or from a sign-in; both
 * paths publish the state first and then start syncing. Disconnecting goes the other way: the work
 * is stopped, the account cleared and the keys deleted. The avatar upload is a coroutine that uses
 * its own client for the current session.
 */
#include "app/sync/sync_controller.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <exception>
#include <utility>

#include "app/data/providers/derived_providers.h"
#include "app/data/repositories/box_accessors.h"
#include "app/data/repositories/server_session_keys.h"
#include "app/data/repositories/ui_state_keys.h"
#include "app/data/store/box.h"
#include "app/sync/live/live_connection.h"
#include "app/model/service/sync_server_client.h"

namespace velmora {

bool isLoopbackServer(std::string_view address) {
  // The host comes without its port and without the brackets of an IPv6 address, so a plain
  // comparison with "::1" works.
  const QUrl url(QString::fromUtf8(address.data(), static_cast<qsizetype>(address.size())),
                 QUrl::StrictMode);
  const QString host = url.isValid() ? url.host().toLower() : QString();
  return host == "127.0.0.1" || host == "localhost" || host == "::1";
}

// Bases are initialised before members, so the state gets its copy of the address before the
// member initialiser moves the string away.
SyncController::SyncController(StateContainer& container, std::string defaultServerUrl,
                               SyncServerLimits limits, SyncIntervals intervals)
    : Notifier<SyncState>(SyncState{.serverUrl = defaultServerUrl}),
      container_(container),
      defaultServerUrl_(std::move(defaultServerUrl)),
      limits_(limits),
      intervals_(intervals) {
  // The process ends without disposing its containers: the server still hears the live
  // connection close, at the cost of a moment of the quit at most.
  if (QCoreApplication* application = QCoreApplication::instance()) {
    // With this as the context object, Qt drops the connection when the controller is destroyed,
    // so the lambda never runs on a dead one.
    connect(application, &QCoreApplication::aboutToQuit, this,
            [this] { closeLiveConnection(std::chrono::milliseconds(200)); });
  }
}

SyncController::~SyncController() { dispose(); }

// Also makes a disposed controller usable again. The default state is published first because
// loadSyncSettings leaves everything as it is while ui_state is closed.
void SyncController::initSyncController() {
  disposed_ = false;
  ownPresence_ = {};
  setState(SyncState{.serverUrl = defaultServerUrl_});
  loadSyncSettings();
}

void SyncController::loadSyncSettings() {
  const std::shared_ptr<store::Box> uiState = uiStateBoxIfOpen();
  if (!uiState) return;

  const std::optional<std::string> stored = readText(*uiState, kSyncServerUrlKey);
  // A loopback address is a leftover of a local test server and would never reach the service.
  const std::string serverUrl = !stored || isLoopbackServer(*stored) ? defaultServerUrl_ : *stored;
  // A missing address differs from any string, so the default is written then too; an accepted
  // stored address is not written again.
  if (stored != serverUrl) uiState->putValue(kSyncServerUrlKey, store::Value(serverUrl));

  std::optional<std::string> token = readText(*uiState, kSyncTokenKey);
  const bool hasSession = token.has_value();
  setState(SyncState{.phase = hasSession ? SyncPhase::idle : SyncPhase::off,
                     .serverUrl = serverUrl,
                     .accountName = readText(*uiState, kSyncAccountNameKey),
                     .accountEmail = readText(*uiState, kSyncAccountEmailKey),
                     .token = std::move(token)});
  // Comes after setState, since the work it starts reads the address and token from the state.
  if (hasSession) startSync();
}

void SyncController::adoptSession(const std::string& accountEmail, const std::string& accountName,
                                  const std::string& token) {
  // The server address is not named here and stays as it was. Publishing before storing lets the
  // session work even when no box is open.
  setState(state().copyWith({.phase = SyncPhase::idle,
                             .accountName = accountName,
                             .accountEmail = accountEmail,
                             .token = token,
                             .clearError = true}));
  if (const std::shared_ptr<store::Box> uiState = uiStateBoxIfOpen()) {
    // These are the keys that loadSyncSettings reads back; the token alone decides whether a
    // session exists.
    uiState->putValue(kSyncTokenKey, store::Value(token));
    uiState->putValue(kSyncAccountNameKey, store::Value(accountName));
    uiState->putValue(kSyncAccountEmailKey, store::Value(accountEmail));
  }
  startSync();
}

void SyncController::disconnect() {
  // The debounce timer runs out by itself: the pass it starts does nothing without a token, and
  // the watch loops end at their next turn.
  periodicTimer_.reset();
  closeLiveConnection();
  setState(state().copyWith({.phase = SyncPhase::off, .clearAccount = true}));
  // Without the stored token the next loadSyncSettings ends in phase off instead of resuming the
  // session.
  deleteSessionKeys();
}

// The caller owns the client. A coroutine has to keep it in a local for as long as a request on it
// is awaited.
std::unique_ptr<SyncServerClient> SyncController::newServerClient() const {
  return std::make_unique<SyncServerClient>(state().serverUrl, state().token, limits_);
}

// Runs in two stages: the upload, then a refresh of the spaces, which is skipped when the upload
// failed. The returned text is empty only if neither stage reported a problem.
QCoro::Task<std::optional<std::string>> SyncController::uploadOwnAvatar(QByteArray bytes, std::string mimeType) {
  std::optional<std::string> failure;
  if (!state().token) {
    failure = "Not connected to the server.";
    co_return failure;
  }
  const std::unique_ptr<SyncServerClient> client = newServerClient();
  // JSON has no binary type, so the picture travels as base64 text.
  JsonObject body{{"typ", mimeType}, {"data", bytes.toBase64().toStdString()}};
  try {
    QCoro::Task<JsonObject> sent = client->postJson("/me/avatar", std::move(body));
    const JsonObject answer = co_await std::move(sent);
    // An answer counts as success only if it carries "avatar" as a string; a reply without it is
    // reported as a failure.
    if (!answer.contains("avatar") || !answer.at("avatar").is_string()) {
      failure = "The server did not take the picture.";
    }
  } catch (const std::exception& error) {
    // A SyncServerError's message is the server's text; a rejected session ends nothing here.
    failure = error.what();
  }
  if (failure) co_return failure;
  // The members' avatar hashes change with the picture: the refresh shows it everywhere.
  const QPointer<SyncController> self(this);
  try {
    co_await refreshSpaces();
  } catch (const std::exception& error) {
    if (self) failure = error.what();
  }
  co_return failure;
}

std::optional<std::string> SyncController::activeTeamSpaceRemoteId() const {
  const std::optional<Space>& space = container_.read(activeSpaceProvider);
  if (!space || space->isPersonal() || !space->remoteId()) return std::nullopt;
  return space->remoteId();
}

// The flag is set before anything is torn down, so a coroutine that resumes later sees it and
// stops. The destructor calls this again after an explicit dispose, so each step has to bear being
// repeated.
void SyncController::dispose() {
  disposed_ = true;
  stopTimers();
  localChangeSubscriptions_.clear();
  closeLiveConnection();
}

// Destroying a QTimer also cancels its pending timeout. Unlike disconnect, this drops the debounce
// timer as well.
void SyncController::stopTimers() {
  periodicTimer_.reset();
  debounceTimer_.reset();
}

// Touches only the stored keys; the token in the published state is cleared by disconnect.
void SyncController::deleteSessionKeys() {
  if (const std::shared_ptr<store::Box> uiState = uiStateBoxIfOpen()) deleteServerSessionKeys(*uiState);
}

}  // namespace velmora
