#pragma once

#include <QCoroTask>
#include <QObject>
#include <cstdint>
#include <memory>
#include <string>

#include "app/account/auth/auth_state.h"
#include "app/core/state_container.h"

namespace velmora {

class AccountStore;
class SyncController;
class SyncServerClient;

// The one holder of the sign-in state (authStateProvider) and the only code that opens a
// profile's storage. It lives as long as the container and never keeps the sync controller,
// which every profile open replaces: it reads it from syncControllerProvider at each use.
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
  // Moves the profile's folder aside after a failed start; true when done. A failure keeps the
  // failed state with "Could not reset: …".
  bool setProfileAside(const std::string& profileId);
  // Renames the profile folder to "<folder>-broken-<local time>" and gives the path where it lies
  // now (the plain path when there was no folder).
  std::string renameProfileFolderAside(const std::string& profileId);

 protected:
  void setState(AuthState next);
  const AccountStore& accountStore() const;
  SyncController& syncController() const;
  StateContainer& container() const { return container_; }

 private:
  void applyHttpApiSetting();
  void stopHttpApi();

  StateContainer& container_;
};

// Created at its first read; lives as long as the container.
inline const Provider<std::unique_ptr<AuthController>> authControllerProvider{
    [](Ref& ref) { return std::make_unique<AuthController>(ref.container()); }};

inline AuthController& authController(StateContainer& container) {
  return *container.read(authControllerProvider);
}

}  // namespace velmora
