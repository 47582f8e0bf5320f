#pragma once

#include <optional>
#include <string_view>

#include "app/core/state_container.h"
#include "app/data/records/account.h"

namespace velmora {

enum class AuthStatus { checking, signedOut, signedIn, needsEmailConfirmation, failed };

// "AuthStatus." followed by the value's name.
std::string_view authStatusText(AuthStatus status);

// The sign-in state: its status and the account it is about (the signed-in account, or the one
// that waits for its e-mail code).
struct AuthState {
  AuthStatus status = AuthStatus::checking;
  std::optional<Account> account;
};

// The holder of the sign-in state; the sign-in flow is the one that sets it.
inline const StateProvider<AuthState> authStateProvider{[](Ref&) { return AuthState{}; }};

}  // namespace velmora
