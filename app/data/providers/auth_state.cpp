/*
 * Names the sign-in statuses and derives a changed copy of a state, leaving the original as it
 * was.
 */
#include "app/data/providers/auth_state.h"

namespace velmora {

std::string_view authStatusText(AuthStatus status) {
  switch (status) {
    case AuthStatus::checking: return "AuthStatus.checking";
    case AuthStatus::signedOut: return "AuthStatus.signedOut";
    case AuthStatus::signedIn: return "AuthStatus.signedIn";
    case AuthStatus::needsEmailConfirmation: return "AuthStatus.needsEmailConfirmation";
    case AuthStatus::failed: return "AuthStatus.failed";
  }
  return "AuthStatus.checking";
}

AuthState AuthState::copyWith(const AuthStateChange& change) const {
  AuthState next = *this;
  if (change.status) next.status = *change.status;
  // An empty account means "not given", so copyWith can replace an account but not remove it; that
  // takes a fresh AuthState.
  if (change.account) next.account = change.account;
  if (change.accounts) next.accounts = *change.accounts;
  if (change.busy) next.busy = *change.busy;
  // clearError wins when an error is given too.
  if (change.clearError) {
    next.error.reset();
  } else if (change.error) {
    next.error = change.error;
  }
  return next;
}

}  // namespace velmora
