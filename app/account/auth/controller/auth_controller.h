#pragma once

#include <QCoroTask>
#include <QObject>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/data/providers/auth_state.h"
#include "app/account/auth/controller/auth_token_result.h"
#include "app/core/state_container.h"

namespace velmora {

class AccountStore;
class EmailCodeClient;
class ServerSession;
class SyncServerClient;

// The one holder of the sign-in state (authStateProvider) and the only code that opens a
// profile's storage. It lives as long as the container; the server session it takes and ends is
// sync's (serverSessionProvider), read at each use.
// Everything runs on the UI thread; operations that return a task may be left to run.
class AuthController : public QObject {
  Q_OBJECT

 public:
  // How long a saved session opens its profile without the server: 6 days.
  static constexpr std::int64_t kOfflineGraceMicroseconds = 518'400'000'000;

  // Starts the start-up check at the next turn of the event loop: a provider's computation may
  // not change other state, and the check opens a profile.
  explicit AuthController(StateContainer& container);
  ~AuthController() override;

  const AuthState& state() const;

  // The start-up check; every error ends in the failed state, nothing is thrown.
  QCoro::Task<> start();
  // The start-up rule; throws what it cannot handle (start turns it into the failed state).
  QCoro::Task<> checkSession();
  // A client without a token for the sync server in use, when it answers its health check.
  QCoro::Task<std::unique_ptr<SyncServerClient>> isServerReachable();
  // Opens the account's profile, rebuilds everything on its boxes and applies its API setting.
  // Errors pass to the caller, which sets its own state.
  void openAccountProfile(const std::string& accountId);

  // Ends the sign-in: the server session, session.json and, one turn later, the open storage.
  QCoro::Task<> signOut();
  // Back to checking, then the start-up check again.
  QCoro::Task<> retryStart();
  // Moves the profile's folder aside after a failed start, closing whatever boxes are open first;
  // true when done. A failure keeps the failed state with "Could not reset: …".
  bool setProfileAside(const std::string& profileId);
  // The settings' account operations; each gives none on success, else the text for the dialog.
  // A new salt and hash for the signed-in local account; the session stays. An account with an
  // e-mail changes on the server first (which needs the server): this computer follows only
  // when the server took the new password or does not hold the account under the current one.
  QCoro::Task<std::optional<std::string>> changeAccountPassword(std::string currentPassword,
                                                                std::string newPassword);
  // Deletes the server account (with a session), then the local one, and signs out as signOut
  // does: sync disconnected and the local API stopped, the signed-out state published, and one
  // turn later the storage closed and the profile folder set aside. Needs the server's health
  // check, and checks the local password before anything is deleted anywhere.
  QCoro::Task<std::optional<std::string>> deleteCurrentAccount(std::string password);

  // Renames the profile folder to "<folder>-broken-<local time>" and gives the path where it lies
  // now (the plain path when there was no folder).
  std::string renameProfileFolderAside(const std::string& profileId);

  // The sign-in flows. The screens start them without waiting and follow the state; each ends
  // with busy false. The server decides first; the local hash only decides when the server calls
  // the password wrong for an account this computer knows.
  // True when an account is now signed in or waits for its e-mail code.
  QCoro::Task<bool> signIn(std::string identifier, std::string password, bool staySignedIn);
  // True when the local account was made; the server registration follows in the background.
  QCoro::Task<bool> signUp(std::string email, std::string name, std::string password, bool staySignedIn);
  // Connects the signed-in profile to the server; none on success, else the text for the dialog.
  // The local password stays as it is.
  QCoro::Task<std::optional<std::string>> connectProfile(std::string password);
  // Runs one local account step (checkLocalPassword or createLocalAccount) with the state
  // handling of both local flows; true on success.
  bool runLocalSignIn(const std::function<Account()>& step);
  // Ends a server login: the local entry, the session file, then the profile or the code.
  QCoro::Task<bool> finishServerSignIn(AuthTokenResult answer, std::string password, bool staySignedIn);
  // Runs one login or registration against a fresh client without a token and adopts the session
  // it gives. None on success and when the server's health check fails, else the error text.
  QCoro::Task<std::optional<std::string>> connectToServer(ServerCall call);

  // The e-mail code. A failed request after a sign-in shows as the state's error.
  QCoro::Task<> requestCodeAfterSignIn(Account account);
  // "Send again": none when sent, else the text; the state stays as it is.
  QCoro::Task<std::optional<std::string>> resendEmailCode();
  // Checks the typed code; on acceptance confirms the account and opens its profile.
  QCoro::Task<std::optional<std::string>> verifyEmailCode(std::string code);

 protected:
  void setState(AuthState next);
  const AccountStore& accountStore() const;
  ServerSession& session() const;
  StateContainer& container() const { return container_; }

 private:
  void applyHttpApiSetting();
  void stopHttpApi();
  // Drops the server session keys from the open profile's ui_state; failures are only logged.
  static void deleteSessionKeysOfOpenProfile();
  // Made at the first use, after the tests' service settings are in place.
  EmailCodeClient& codeClient();
  // Sets the error and busy false, keeping everything else.
  void failWith(std::string error);

  StateContainer& container_;
  std::unique_ptr<EmailCodeClient> codeClient_;
  // The account whose profile an open is under way for, kept when the open throws.
  std::optional<std::string> profileBeingOpened_;
};

// Created at its first read; lives as long as the container.
inline const Provider<std::unique_ptr<AuthController>> authControllerProvider{
    [](Ref& ref) { return std::make_unique<AuthController>(ref.container()); }};

inline AuthController& authController(StateContainer& container) {
  return *container.read(authControllerProvider);
}

}  // namespace velmora
