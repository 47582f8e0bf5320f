#include "app/account/auth/controller/change_server_password.h"

#include <utility>

#include "app/account/auth/controller/auth_token_result.h"
#include "app/platform/unicode_text.h"
#include "app/model/service/sync_server_client.h"
#include "app/model/service/sync_server_error.h"

namespace velmora {

QCoro::Task<> postPasswordChange(SyncServerClient& client, std::string currentPassword, std::string newPassword) {
  // Named before the co_await: GCC 12 mishandles temporaries in a co_await's arguments.
  std::string path = "/auth/password";
  JsonObject body = {{"password", currentPassword}, {"newPassword", newPassword}};
  co_await client.postJson(std::move(path), std::move(body));
}

QCoro::Task<std::optional<std::string>> changeServerPassword(std::string serverAddress, SyncServerLimits limits,
                                                             std::string email, std::string currentPassword,
                                                             std::string newPassword) {
  std::optional<std::string> result;
  SyncServerClient asking(serverAddress, std::nullopt, limits);
  // Without the server nobody can tell whether it holds the account, and a change made here
  // alone would be undone by the next sign-in the server accepts with the old password.
  if (!co_await asking.checkHealth()) {
    result = "No connection. Changing the password needs the internet, so that the server takes the new one too.";
    co_return result;
  }

  std::optional<AuthTokenResult> owner;
  std::optional<std::string> refusal;
  try {
    owner = co_await postLogin(asking, email, currentPassword);
  } catch (const SyncServerError& error) {
    refusal = error.message();
  }
  if (refusal) {
    // The server does not hold the account under the current password: the old password opens
    // nothing there, so the change is this computer's alone.
    if (toLowerCase(*refusal).find("wrong") != std::string::npos) co_return result;
    result = "The server could not be asked (" + *refusal + "), so nothing was changed. Your current password still holds.";
    co_return result;
  }

  SyncServerClient signedIn(serverAddress, owner->token, limits);
  try {
    co_await postPasswordChange(signedIn, currentPassword, newPassword);
  } catch (const SyncServerError& error) {
    refusal = error.message();
  }
  if (refusal) {
    result = "The server still has your current password and did not take the new one (" + *refusal +
             "), so nothing was changed.";
  }
  co_return result;
}

}  // namespace velmora
