/*
 * Runs the life of a sign-in from start-up to sign-out: it decides whether a saved session may
 * open its profile, opens and closes the storage, and publishes each outcome through the state
 * provider. Start-up goes from start to checkSession, which asks the server and then opens the
 * profile or asks for a code. Work that resumes after a wait checks a QPointer first, because the
 * controller may be gone by then. Storage opens before the signed-in state is published and closes
 * after the signed-out one.
 */
#include "app/account/auth/controller/auth_controller.h"

#include <QCoroTimer>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "app/account/auth/controller/error_text.h"
#include "app/account/email_code/email_code_client.h"
#include "app/data/accounts/account_store.h"
#include "app/data/profile/profile_storage.h"
#include "app/data/providers/core_providers.h"
#include "app/data/repositories/box_accessors.h"
#include "app/data/repositories/server_session_keys.h"
#include "app/data/repositories/ui_state_keys.h"
#include "app/data/store/box.h"
#include "app/platform/log_file.h"
#include "app/platform/stack_trace.h"
#include "app/model/service/service_settings.h"
#include "app/model/session/local_api_switch.h"
#include "app/model/session/server_session.h"
#include "app/model/service/sync_server_client.h"

namespace velmora {

namespace {

namespace fs = std::filesystem;

}  // namespace

AuthController::AuthController(StateContainer& container) : container_(container) {
  // With this as context the timer does not fire once the controller is destroyed. The dropped
  // task keeps running, and start handles its own errors.
  QTimer::singleShot(0, this, [this] { static_cast<void>(start()); });
}

// Defined here because the header only forward-declares EmailCodeClient, which unique_ptr must see
// complete to delete.
AuthController::~AuthController() = default;

void AuthController::deleteSessionKeysOfOpenProfile() {
  // A profile set aside is kept to recover its boards, not to carry a server session.
  try {
    if (const std::shared_ptr<store::Box> uiState = uiStateBoxIfOpen()) {
      deleteServerSessionKeys(*uiState);
    }
  } catch (const std::exception& error) {
    logWarning(std::string("Sitzung des Profils nicht gelöscht: ") + error.what());
  }
}

EmailCodeClient& AuthController::codeClient() {
  // The settings are read once, so later changes do not reach a client already made.
  if (!codeClient_) {
    const ServiceSettings& settings = container_.read(serviceSettingsProvider);
    codeClient_ = std::make_unique<EmailCodeClient>(settings.codeServiceAddress(), settings.codeServiceLimit);
  }
  return *codeClient_;
}

const AuthState& AuthController::state() const { return container_.read(authStateProvider); }

void AuthController::setState(AuthState next) { container_.notifier(authStateProvider).set(std::move(next)); }

const AccountStore& AuthController::accountStore() const { return container_.read(accountStoreProvider); }

ServerSession& AuthController::session() const { return serverSession(container_); }

QCoro::Task<> AuthController::start() {
  QPointer<AuthController> self(this);
  std::exception_ptr failure;
  // Clears what an earlier failed open left behind; otherwise an error before any open would offer
  // the wrong profile for setting aside.
  profileBeingOpened_.reset();
  try {
    co_await checkSession();
  } catch (...) {
    failure = std::current_exception();
  }
  if (!failure || self.isNull()) co_return;
  const std::string text = errorText(failure);
  logError("Start fehlgeschlagen", text, currentStackTrace());
  // A box that will not open leaves no profile open, and the account is unusable until its folder
  // moves: the profile being opened is the one offered for setting aside.
  std::optional<std::string> setAside = profileBeingOpened_ ? profileBeingOpened_ : openProfileId();
  setState(AuthState{.status = AuthStatus::failed, .error = text, .setAsideProfileId = std::move(setAside)});
}

QCoro::Task<> AuthController::checkSession() {
  QPointer<AuthController> self(this);
  const AccountStore& store = accountStore();
  std::vector<Account> accounts = store.listAccounts();
  const std::optional<Account> account = store.currentSessionAccount();
  if (!account) {
    setState(AuthState{.status = AuthStatus::signedOut, .accounts = std::move(accounts)});
    co_return;
  }

  // Only null or not matters here; the client itself goes unused.
  const std::unique_ptr<SyncServerClient> server = co_await isServerReachable();
  if (self.isNull()) co_return;
  if (!server) {
    const std::optional<DateTime> verifiedAt = store.readVerifiedAt();
    const DateTime now = container_.read(serviceSettingsProvider).clock();
    // A verifiedAt in the future counts as recent.
    const bool tooOld = verifiedAt && now.microsecondsSinceEpoch() - verifiedAt->microsecondsSinceEpoch() >
                                          kOfflineGraceMicroseconds;
    // Seven days offline is 604,800,000,000 microseconds, above the limit of 518,400,000,000, so
    // the user must sign in again; exactly six days still passes. A missing time is refused as
    // well.
    if (!verifiedAt || tooOld) {
      store.deleteSessionFile();
      setState(AuthState{.status = AuthStatus::signedOut,
                         .accounts = std::move(accounts),
                         .error = verifiedAt ? "You have been offline for a while. Please sign in again."
                                             : "Please sign in once while online — accounts live on the server now."});
      co_return;
    }
  } else {
    // Saved only when the server answered, so starting offline does not renew the session.
    store.saveSessionNow(account->id());
  }

  if (account->emailConfirmed()) {
    openAccountProfile(account->id());
    setState(AuthState{.status = AuthStatus::signedIn, .account = account, .accounts = std::move(accounts)});
  } else {
    // No code is requested at start; the screen offers to send one.
    setState(AuthState{.status = AuthStatus::needsEmailConfirmation,
                       .account = account,
                       .accounts = std::move(accounts)});
  }
}

QCoro::Task<std::unique_ptr<SyncServerClient>> AuthController::isServerReachable() {
  const ServiceSettings& settings = container_.read(serviceSettingsProvider);
  auto client = std::make_unique<SyncServerClient>(session().keys().serverUrl, std::nullopt,
                                                   settings.syncLimits);
  const bool healthy = co_await client->checkHealth();
  // Null is the "not reachable" answer; otherwise the caller owns a client it can go on using, as
  // signIn does for its login.
  if (!healthy) client.reset();
  co_return client;
}

void AuthController::openAccountProfile(const std::string& accountId) {
  // Stays set if a step below throws, which is how start learns which profile failed.
  profileBeingOpened_ = accountId;
  openProfileStorage(accountId);
  // Must follow the open: whatever depends on the generation is rebuilt and should find the new
  // boxes. The API setting is applied last, on that new generation.
  container_.notifier(storageGenerationProvider).update([](int generation) { return generation + 1; });
  applyHttpApiSetting();
  profileBeingOpened_.reset();
}

QCoro::Task<> AuthController::signOut() {
  QPointer<AuthController> self(this);
  session().disconnect();
  accountStore().deleteSessionFile();
  std::vector<Account> accounts;
  try {
    accounts = accountStore().listAccounts();
  } catch (const std::exception& error) {
    // Signing out must still reach the sign-in screen; that screen reports the accounts file.
    logWarning(std::string("Konten nicht lesbar: ") + error.what());
  }
  // Published even when the list could not be read; it is then empty.
  setState(AuthState{.status = AuthStatus::signedOut, .accounts = std::move(accounts)});

  // The watchers have switched away from the profile's views before its boxes close.
  QTimer nextTurn;
  nextTurn.setSingleShot(true);
  nextTurn.start(0);
  co_await nextTurn;
  // The wait gives other code a turn, in which the controller may be destroyed.
  if (self.isNull()) co_return;
  closeProfileStorage();
  stopHttpApi();
}

QCoro::Task<> AuthController::retryStart() {
  // A default state also drops the old error and the profile offered for setting aside.
  setState(AuthState{});
  co_await start();
}

bool AuthController::setProfileAside(const std::string& profileId) {
  try {
    // Needs the box still open, so it comes before the close. When another profile is open, its
    // keys are left alone.
    if (openProfileId() == profileId) deleteSessionKeysOfOpenProfile();
    closeProfileStorage();
    const std::string path = renameProfileFolderAside(profileId);
    logWarning("Profil beiseitegelegt nach: " + path);
    // Without a session file the next start does not try to open the profile just moved.
    accountStore().deleteSessionFile();
    setState(AuthState{.status = AuthStatus::signedOut, .accounts = accountStore().listAccounts()});
    return true;
  } catch (...) {
    const std::string text = errorText(std::current_exception());
    logError("Profil ließ sich nicht beiseitelegen", text, currentStackTrace());
    // Only the error changes, so the status and the offered profile remain and the user can try
    // again.
    setState(state().copyWith({.error = "Could not reset: " + text}));
    return false;
  }
}

std::string AuthController::renameProfileFolderAside(const std::string& profileId) {
  const std::string folder = profileFolderPath(profileId);
  if (!fs::exists(folder)) return folder;
  std::string stamp = container_.read(serviceSettingsProvider).clock().toLocal().toIsoString();
  // Windows allows no colon in a file name, so a time of 14:30:05 becomes 14-30-05 in the folder
  // name.
  std::replace(stamp.begin(), stamp.end(), ':', '-');
  const std::string target = folder + "-broken-" + stamp;
  fs::rename(folder, target);
  return target;
}

void AuthController::applyHttpApiSetting() { localApiSwitch(container_).applySetting(); }

void AuthController::stopHttpApi() { localApiSwitch(container_).stop(); }

}  // namespace velmora
