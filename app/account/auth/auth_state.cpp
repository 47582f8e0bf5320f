/*
 * Maps a sign-in status to a fixed literal, so the returned view stays valid for the whole run.
 */
#include "app/account/auth/auth_state.h"

namespace velmora {

std::string_view authStatusText(AuthStatus status) {
  switch (status) {
    case AuthStatus::checking: return "AuthStatus.checking";
    case AuthStatus::signedOut: return "AuthStatus.signedOut";
    case AuthStatus::signedIn: return "AuthStatus.signedIn";
    case AuthStatus::needsEmailConfirmation: return "AuthStatus.needsEmailConfirmation";
    case AuthStatus::failed: return "AuthStatus.failed";
  }
  // Reached only by a value outside the enumerators.
  return "AuthStatus.checking";
}

}  // namespace velmora
