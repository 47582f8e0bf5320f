#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/state_container.h"
#include "app/data/records/account.h"

namespace velmora {

enum class AuthStatus { checking, signedOut, signedIn, needsEmailConfirmation, failed };

// "AuthStatus." followed by the value's name.
std::string_view authStatusText(AuthStatus status);

struct AuthStateChange;

// The sign-in state. A fresh state is built with only the values named for it (the rest empty,
// busy false); AuthState::copyWith keeps everything not given.
struct AuthState {
  AuthStatus status = AuthStatus::checking;
  // The signed-in account, or the one that waits for its e-mail code.
  std::optional<Account> account{};
  // Every local account, ordered by lower-cased name, as it was when the state was set.
  std::vector<Account> accounts{};
  // A sign-in, sign-up or code check runs; the screens disable their main button.
  bool busy = false;
  std::optional<std::string> error{};
  // The profile that the data-error screen offers to set aside; only a failed start sets it.
  std::optional<std::string> setAsideProfileId{};

  // setAsideProfileId is always carried over.
  AuthState copyWith(const AuthStateChange& change) const;
};

// The named values of AuthState::copyWith: state.copyWith({.busy = true, .clearError = true}).
struct AuthStateChange {
  std::optional<AuthStatus> status{};
  std::optional<Account> account{};
  std::optional<std::vector<Account>> accounts{};
  std::optional<bool> busy{};
  std::optional<std::string> error{};
  bool clearError = false;
};

// The published sign-in state. AuthController (authControllerProvider) is its only writer; views
// and currentAccountProvider watch it here, below the controller, so the list holders that ask
// for the signed-in account need not link the sign-in flow.
inline const StateProvider<AuthState> authStateProvider{[](Ref&) { return AuthState{}; }};

}  // namespace velmora
