// The e-mail code operations of AuthController.
#include <QPointer>
#include <utility>

#include "app/account/auth/controller/auth_controller.h"
#include "app/account/auth/controller/error_text.h"
#include "app/account/email_code/email_code_client.h"
#include "app/data/accounts/account_store.h"

namespace velmora {

namespace {

constexpr const char* kNotSignedIn = "Not signed in.";

}  // namespace

// The state was published before this call, so a refusal only adds an error to it and the status
// stays. Nothing changes when the code was sent.
QCoro::Task<> AuthController::requestCodeAfterSignIn(Account account) {
  QPointer<AuthController> self(this);
  const CodeRequestResult result = co_await codeClient().requestEmailCode(account.email(), account.name(), true);
  if (self.isNull() || result.sent) co_return;
  setState(state().copyWith({.error = result.error.value_or("")}));
}

QCoro::Task<std::optional<std::string>> AuthController::resendEmailCode() {
  if (!state().account) co_return std::string(kNotSignedIn);
  // A copy, because the state may be replaced during the wait.
  const Account account = *state().account;
  const CodeRequestResult result = co_await codeClient().requestEmailCode(account.email(), account.name(), false);
  // No member is used after the wait, which is why there is no QPointer here.
  if (result.sent) co_return std::nullopt;
  co_return result.error;
}

// The code is checked remotely first; only then is the local entry marked confirmed and the
// profile opened. A refusal or an error goes both into the state and back to the caller.
QCoro::Task<std::optional<std::string>> AuthController::verifyEmailCode(std::string code) {
  QPointer<AuthController> self(this);
  if (!state().account) co_return std::string(kNotSignedIn);
  const Account account = *state().account;
  setState(state().copyWith({.busy = true, .clearError = true}));
  const std::optional<std::string> refused = co_await codeClient().checkEmailCode(code, account.email());
  if (self.isNull()) co_return refused;
  if (refused) {
    failWith(*refused);
    co_return refused;
  }
  try {
    accountStore().markEmailConfirmed(account.id());
    // Comes before the signed-in state, so that its watchers find the storage open.
    openAccountProfile(account.id());
  } catch (...) {
    // The entry may already say confirmed; the next start opens the profile or reports it.
    const std::string text = unexpectedErrorText(std::current_exception());
    failWith(text);
    co_return text;
  }
  // The account copied above still says unconfirmed, so the state gets a rebuilt one with the flag
  // set.
  Account::Fields confirmed = account.fields();
  confirmed.emailConfirmed = true;
  setState(state().copyWith({.status = AuthStatus::signedIn,
                             .account = Account(std::move(confirmed)),
                             .busy = false,
                             .clearError = true}));
  co_return std::nullopt;
}

}  // namespace velmora
