#include <QCoroTimer>
#include <QPointer>
#include <QTimer>
#include <exception>
#include <memory>

#include "app/account/auth/controller/auth_controller.h"
#include "app/account/auth/controller/change_server_password.h"
#include "app/account/auth/controller/delete_server_account.h"
#include "app/account/auth/controller/error_text.h"
#include "app/account/local/local_account_changes.h"
#include "app/data/password/auth_error.h"
#include "app/data/accounts/account_store.h"
#include "app/data/profile/profile_storage.h"
#include "app/platform/log_file.h"
#include "app/platform/stack_trace.h"
#include "app/model/service/service_settings.h"
#include "app/model/session/server_session.h"
#include "app/model/service/sync_server_client.h"
#include "app/model/service/sync_server_error.h"

namespace velmora {

namespace {

// The result of the account steps that run without waiting: none, or the text for the dialog.
// Unexpected errors are logged under `logLine` and become `fallback` (or their own text).
template <class Steps>
std::optional<std::string> runAccountSteps(const char* logLine, std::optional<std::string> fallback, Steps steps) {
  try {
    steps();
    return std::nullopt;
  } catch (const AuthError& error) {
    return error.message();
  } catch (...) {
    logError(logLine, errorText(std::current_exception()), currentStackTrace());
    return fallback ? *fallback : unexpectedErrorText(std::current_exception());
  }
}

// The server's refusal as text, or none once the server account is gone. Errors that are no
// SyncServerError pass on as they are.
QCoro::Task<std::optional<std::string>> serverDeletionRefusal(SyncServerClient& client, std::string password) {
  std::optional<std::string> refusal;
  std::exception_ptr other;
  try {
    co_await deleteServerAccount(client, std::move(password));
  } catch (const SyncServerError& error) {
    refusal = error.message();
  } catch (...) {
    other = std::current_exception();
  }
  if (other) std::rethrow_exception(other);
  co_return refusal;
}

constexpr const char* kDeleteFailedLogLine = "Konto löschen fehlgeschlagen";

}  // namespace

QCoro::Task<std::optional<std::string>> AuthController::changeAccountPassword(std::string currentPassword,
                                                                              std::string newPassword) {
  QPointer<AuthController> self(this);
  std::optional<std::string> result;
  if (!state().account) {
    result = "Not signed in.";
    co_return result;
  }
  const Account account = *state().account;
  constexpr const char* kLogLine = "Passwort ändern fehlgeschlagen";
  // A damaged entry or a file that cannot be written still ends the dialog's busy state.
  result = runAccountSteps(kLogLine, std::nullopt,
                           [&] { checkPasswordChange(accountStore(), currentPassword, newPassword, account.id()); });
  if (result) co_return result;

  // The server signs in first, so a password it still held would keep opening the account
  // here: it changes first, and this computer follows only when it did.
  if (!account.email().empty()) {
    std::exception_ptr failed;
    try {
      const ServiceSettings& settings = container_.read(serviceSettingsProvider);
      result = co_await changeServerPassword(session().keys().serverUrl, settings.syncLimits, account.email(),
                                             currentPassword, newPassword);
    } catch (...) {
      failed = std::current_exception();
    }
    if (self.isNull()) co_return std::nullopt;
    if (failed) {
      logError(kLogLine, errorText(failed), currentStackTrace());
      result = unexpectedErrorText(failed);
    }
    if (result) co_return result;
  }

  result = runAccountSteps(kLogLine, std::nullopt, [&] {
    replaceLocalPassword(accountStore(), newPassword, account.id());
    logInfo("Passwort geändert");
  });
  co_return result;
}

QCoro::Task<std::optional<std::string>> AuthController::deleteCurrentAccount(std::string password) {
  QPointer<AuthController> self(this);
  std::optional<std::string> result;
  if (!state().account) {
    result = "Not signed in.";
    co_return result;
  }
  const std::string accountId = state().account->id();
  const SessionKeys sync = session().keys();
  const ServiceSettings& settings = container_.read(serviceSettingsProvider);
  auto client = std::make_unique<SyncServerClient>(sync.serverUrl, sync.token, settings.syncLimits);
  const bool healthy = co_await client->checkHealth();
  if (self.isNull()) co_return result;
  if (!healthy) {
    result = "No connection. Deleting an account needs the internet.";
    co_return result;
  }

  // The local check comes first: a password the server takes but this computer refuses must
  // not leave a deleted server account behind a failed deletion.
  result = runAccountSteps(kDeleteFailedLogLine, "Could not delete the account.",
                           [&] { checkAccountPassword(accountStore(), accountId, password, "Wrong password."); });
  if (result) co_return result;
  if (sync.token) {
    std::exception_ptr failed;
    try {
      result = co_await serverDeletionRefusal(*client, password);
    } catch (...) {
      failed = std::current_exception();
    }
    if (self.isNull()) co_return std::nullopt;
    if (failed) {
      logError(kDeleteFailedLogLine, errorText(failed), currentStackTrace());
      result = "Could not delete the account.";
    }
    if (result) co_return result;
  }

  result = runAccountSteps(kDeleteFailedLogLine, "Could not delete the account.", [&] {
    removeLocalAccount(accountStore(), password, accountId);
    // Torn down in the order of a sign-out: nothing talks to the server or answers for the
    // profile any more, and the signed-in views (this dialog among them) go before the boxes
    // close. The folder set aside keeps the boards, not the bearer token: disconnect drops it.
    session().disconnect();
    stopHttpApi();
    setState(AuthState{.status = AuthStatus::signedOut, .accounts = accountStore().listAccounts()});
  });
  if (result) co_return result;

  QTimer nextTurn;
  nextTurn.setSingleShot(true);
  nextTurn.start(0);
  co_await nextTurn;
  if (self.isNull()) co_return std::nullopt;
  result = runAccountSteps(kDeleteFailedLogLine, "Could not delete the account.", [&] {
    closeProfileStorage();
    const std::string path = renameProfileFolderAside(accountId);
    logWarning("Konto gelöscht, Daten liegen unter: " + path);
  });
  co_return result;
}

}  // namespace velmora
